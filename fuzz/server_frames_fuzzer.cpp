// libFuzzer entry point: the clients' exact reader of the server's frames against the room's reading through Boost.JSON.
#include <boost/json/parse.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/kit/server_frames.h"
#include "require.h"
#include "room/protocol.h"
#include "top_level_keys.h"

namespace {

namespace json = boost::json;
using tq::fuzz::Require;
using tq::platform::ServerFrame;

// Whether the outermost object names a member twice (a parsed object keeps
// only one of them, so the room's reading cannot tell).
bool MemberTwice(std::string_view text) {
  json::error_code ec;
  const json::value v = json::parse(json::string_view(text.data(), text.size()), ec);
  if (ec || !v.is_object()) return false;
  return tq::fuzz::TopLevelKeys(text) != v.get_object().size();
}

bool HexToken(const std::string& t) {
  if (t.size() != 32) return false;
  for (char c : t) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

template <typename A, typename B>
bool SameEnum(A a, B b) {
  return static_cast<int>(a) == static_cast<int>(b);
}

// The two readings of one frame say the same.
bool Same(const ServerFrame& mine, const tq::room::ServerMessage& theirs) {
  using namespace tq::room;
  switch (mine.type) {
    case ServerFrame::Type::Room: {
      const auto* r = std::get_if<RoomFrame>(&theirs);
      return r && r->code == mine.code && r->seat == mine.seat && r->token == mine.token;
    }
    case ServerFrame::Type::Refused: {
      const auto* r = std::get_if<RefusedFrame>(&theirs);
      return r && r->seq == mine.seq && SameEnum(r->why, mine.why);
    }
    case ServerFrame::Type::Pong: {
      const auto* p = std::get_if<PongFrame>(&theirs);
      return p && p->seq == mine.seq;
    }
    case ServerFrame::Type::Bye: {
      const auto* b = std::get_if<ByeFrame>(&theirs);
      return b && SameEnum(b->why, mine.bye);
    }
    case ServerFrame::Type::State: {
      const auto* s = std::get_if<StateFrame>(&theirs);
      const tq::platform::FriendState& m = mine.state;
      return s && s->ver == m.ver && SameEnum(s->phase, m.phase) && s->deal == m.deal && s->you == m.you &&
             s->opp == m.opp && s->piles == m.piles && s->decks == m.decks && s->count == m.count &&
             s->friendState == m.friendHere && s->grace == m.grace && s->lock == m.lock && s->winner == m.winner &&
             s->score == m.score && s->totals == m.totals && s->again == m.again && SameEnum(s->ev, m.ev) &&
             s->by == m.by && s->slot == m.slot && s->pile == m.pile && s->seq == m.seq;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Exactly sized, so that AddressSanitizer sees any read past the end.
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<ServerFrame> mine = tq::platform::ReadServerFrame(bytes);
  const std::optional<tq::room::ServerMessage> theirs = tq::room::ParseServerFrame(bytes);
  if (mine) {
    // Whatever the clients take, the room reads the same way.
    Require(theirs && Same(*mine, *theirs));
  } else if (theirs) {
    // The clients are stricter in two ways only: no member twice, and a token of hex digits.
    const auto* room = std::get_if<tq::room::RoomFrame>(&*theirs);
    Require(MemberTwice(bytes) || (room && !HexToken(room->token)));
  }
  return 0;
}
