// Routing a request target; anything it is unsure of becomes a 404.
#include "request_route.h"

#include "room/protocol.h"

namespace tq::server {
namespace {

// With no '%' and no backslash allowed, an escaped path is refused rather than decoded.
bool IsSafePathCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '/';
}

// A path of plain names: no empty, "." or ".." segments, and no dotfiles.
bool IsPlainFilePath(std::string_view path) {
  if (path.empty() || path.size() > 200) return false;
  size_t start = 0;
  // The `<=` matters for a trailing slash: in "a/" the second round starts at 2, the path's size,
  // finds an empty segment and refuses it. For "a" the start moves to 2, past the size of 1, and
  // the loop ends.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view segment = path.substr(start, end - start);
    if (segment.empty() || segment.front() == '.') return false;
    for (char c : segment) {
      if (!IsSafePathCharacter(c)) return false;
    }
    start = end + 1;
  }
  return true;
}

}  // namespace

RequestRoute RouteOf(std::string_view target) {
  // Cut before any comparison, so that "/new?x=1" still equals "/new".
  if (auto query = target.find('?'); query != std::string_view::npos) target = target.substr(0, query);
  if (target.empty() || target.front() != '/') return {};
  if (target == "/new") return {RequestRoute::kNewRoom, {}};
  if (target == "/health") return {RequestRoute::kHealth, {}};
  if (target.starts_with("/room/")) {
    // The normalized code is what goes on to the lookup, not the client's spelling.
    auto code = room::NormalizeRoomCode(target.substr(6));
    if (!code) return {};
    return {RequestRoute::kJoinRoom, *code};
  }
  std::string_view path = target.substr(1);
  // A bare "/" must be handled here, because the file check refuses an empty path.
  if (path.empty()) return {RequestRoute::kFile, "index.html"};
  if (!IsPlainFilePath(path)) return {};
  return {RequestRoute::kFile, std::string(path)};
}

}  // namespace tq::server
