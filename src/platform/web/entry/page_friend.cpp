// The page's friend game, checked before it becomes the friend game's start.
#include "platform/web/entry/page_friend.h"

#include "friend/friend_address.h"

namespace tq::web {

namespace {

// A resume token has the form of exactly 32 hex digits, in either case; an empty one already fails
// on its length.
bool Token(std::string_view token) {
  if (token.size() != 32) return false;
  for (char c : token) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

}  // namespace

std::optional<friends::FriendStart> FriendOfPage(std::string_view code, std::string_view token,
                                                 std::string_view server) {
  std::optional<std::string> address = friends::ServerAddress(server);
  if (!address) return std::nullopt;
  friends::FriendStart start;
  start.server = *address;
  // An empty code asks for a new room, so this returns before the token is looked at.
  if (code.empty()) return start;
  std::optional<std::string> room = friends::RoomCode(code);
  if (!room) return std::nullopt;
  start.code = *room;
  // A malformed token doesn't refuse the join: the start goes out with its token member untouched.
  if (Token(token)) start.token = token;
  return start;
}

}  // namespace tq::web
