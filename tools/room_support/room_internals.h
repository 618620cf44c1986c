// The tests' one door into a Room: setting up the deal a scenario needs.
#pragma once

#include "room/room.h"

namespace tq::room {

class RoomInternals {
 public:
  // Replaces both decks of the deal in its intro (before its cards open) and
  // deals its four open cards a seat again from them, as the shuffle would have.
  static void DealFrom(Room& room, const Deck& seat0, const Deck& seat1) {
    GameState& g = room.table_.state;
    g.PlayerDeck = seat0;
    g.ComputerDeck = seat1;
    g.PlayerDrawIndex = g.ComputerDrawIndex = kOpenSlots - 1;
    for (int s = 0; s < kOpenSlots; ++s) {
      g.PlayerSlots[s] = OpenSlot{seat0[s], RankText(g, seat0[s]), SuitText(seat0[s], g.PlayerSuits)};
      g.ComputerSlots[s] = OpenSlot{seat1[s], RankText(g, seat1[s]), SuitText(seat1[s], g.ComputerSuits)};
    }
  }
};

}  // namespace tq::room
