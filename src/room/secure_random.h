// Room codes, resume tokens and shuffle numbers from the operating system's secure random source (getrandom).
#pragma once

#include <string>

#include "room/room.h"

namespace tq::room {

// A room's code: the node letter (A to Z: which server node holds the room)
// and then kCodeRandomChars characters of kCodeAlphabet, 5 random bits each
// (50 bits), e.g. "A7K3MX9QRT2".
std::string NewRoomCode(char nodeLetter);

// 128 random bits as 32 lowercase hex digits.
std::string NewResumeToken();

// 53 random bits as a number in [0, 1).
double SecureUnit();

// The server's RoomRandom: every number and token straight from getrandom. It
// keeps no state, so one object serves every room on every thread.
class SecureRandom final : public RoomRandom {
 public:
  double NextUnit() override { return SecureUnit(); }
  std::string NewToken() override { return NewResumeToken(); }
};

}  // namespace tq::room
