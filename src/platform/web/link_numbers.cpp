// The numbers of one link event from the page, back into the layer's LinkEvent.
#include "platform/web/link_numbers.h"

namespace tq::platform::web {

namespace {

// The cast drops the fraction toward zero and is defined only for a number whose whole part fits
// an int, so NaN must not come here.
int At(const double (&n)[kLinkNumbers], int i) { return static_cast<int>(n[i]); }

// `count` must match the enumerators, numbered from 0 without gaps: with 4, the values 0 to 3 pass
// and 4 is refused. On refusal `out` keeps its old value.
template <typename Enum>
bool EnumAt(const double (&n)[kLinkNumbers], int i, int count, Enum& out) {
  const int v = At(n, i);
  if (v < 0 || v >= count) return false;
  out = static_cast<Enum>(v);
  return true;
}

// The length comes from the target array, so a member of FriendState that changes size needs its
// places in LinkNumber moved with it.
template <std::size_t N>
void IntsAt(const double (&n)[kLinkNumbers], int from, std::array<int, N>& out) {
  for (std::size_t i = 0; i < N; ++i) out[i] = At(n, from + static_cast<int>(i));
}

bool StateOf(const double (&n)[kLinkNumbers], FriendState& s) {
  s.ver = At(n, kVer);
  s.deal = At(n, kDeal);
  IntsAt(n, kYou, s.you);
  IntsAt(n, kOpp, s.opp);
  s.piles = {{{At(n, kPiles), At(n, kPiles + 1)}, {At(n, kPiles + 2), At(n, kPiles + 3)}}};
  IntsAt(n, kDecks, s.decks);
  s.count = At(n, kCount);
  s.friendHere = At(n, kFriend);
  s.grace = At(n, kGrace);
  s.lock = At(n, kLock);
  s.winner = At(n, kWinner);
  s.score = At(n, kScore);
  IntsAt(n, kTotals, s.totals);
  IntsAt(n, kAgain, s.again);
  s.by = At(n, kBy);
  s.slot = At(n, kSlot);
  s.pile = At(n, kPile);
  s.seq = At(n, kSeq);
  // The enums come last, so on false the other members of `s` are already overwritten; a refused
  // phase also leaves `ev` unread.
  return EnumAt(n, kPhase, 6, s.phase) && EnumAt(n, kEv, 11, s.ev);
}

}  // namespace

bool ReadLinkEvent(const double (&n)[kLinkNumbers], std::string_view text, LinkEvent& e) {
  switch (At(n, kEventKind)) {
    case 1:
      e.type = LinkEvent::Type::Opened;
      return true;
    case 3:
      e.type = LinkEvent::Type::Closed;
      e.code = At(n, kCloseCode);
      return true;
    case 2:
      break;
    default:
      return false;
  }
  // The type is set before the checks below, so after a false return `e` may be half filled and
  // must not be used.
  e.type = LinkEvent::Type::Frame;
  ServerFrame& f = e.frame;
  if (!EnumAt(n, kFrameType, 5, f.type)) return false;
  switch (f.type) {
    case ServerFrame::Type::Room: {
      const std::size_t space = text.find(' ');
      // With the space at index s, the text is s characters of code, the space and 32 of token, s
      // + 33 in all. A text without a space gives npos and fails the first test.
      if (space != 1 + kRoomCodeRandom || text.size() != space + 33) return false;
      f.code = text.substr(0, space);
      f.token = text.substr(space + 1);
      f.seat = At(n, kSeatOrSeq);
      return true;
    }
    case ServerFrame::Type::State:
      return StateOf(n, f.state);
    case ServerFrame::Type::Refused:
      f.seq = At(n, kSeatOrSeq);
      return EnumAt(n, kWhy, 4, f.why);
    case ServerFrame::Type::Pong:
      f.seq = At(n, kSeatOrSeq);
      return true;
    case ServerFrame::Type::Bye:
      return EnumAt(n, kWhy, 4, f.bye);
  }
  return false;
}

}  // namespace tq::platform::web
