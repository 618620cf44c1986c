// One event of the page's WebSocket as the numbers the page's side hands over (web_link.js fills them from the
// JSON it has read and checked), and the layer's LinkEvent made of them. Depends on: the layer.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace tq::platform::web {

// Where each number lies; web_link.js writes them at the same places. Enums
// are their index in the order the layer lists them (FriendPhase, FriendCause,
// FriendRefusal, FriendBye, ServerFrame::Type). A Room frame's code and token
// come as text, "CODE TOKEN".
enum LinkNumber : int {
  kEventKind = 0,  // 1 Opened, 2 Frame, 3 Closed
  kCloseCode,      // Closed: the code
  kFrameType,      // Frame: ServerFrame::Type
  kSeatOrSeq,      // Room: the seat; Refused, Pong: the seq
  kWhy,            // Refused: the refusal; Bye: why
  kVer,            // State: its members in the order of FriendState
  kPhase,
  kDeal,
  kYou,                  // 4
  kOpp = kYou + 4,       // 4
  kPiles = kOpp + 4,     // left card, left owner, right card, right owner
  kDecks = kPiles + 4,   // 2
  kCount = kDecks + 2,
  kFriend,
  kGrace,
  kLock,
  kWinner,
  kScore,
  kTotals,                   // 2
  kAgain = kTotals + 2,      // 2
  kEv = kAgain + 2,
  kBy,
  kSlot,
  kPile,
  kSeq,
  kLinkNumbers  // how many
};

// The event the numbers stand for, into `e` (a fresh one); false for numbers
// no reader of the page writes (an unknown kind or type, an enum out of its
// range, a Room text that is not a code and a token), so the backend never
// hands on a made-up frame.
bool ReadLinkEvent(const double (&n)[kLinkNumbers], std::string_view text, LinkEvent& e);

}  // namespace tq::platform::web
