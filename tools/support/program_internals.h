// The one door into a Program for tests, tools and benchmarks: its parts and
// the phases of the game, to set up, drive and inspect it piece by piece.
#pragma once

#include <vector>

#include "game/program.h"

namespace tq {

class ProgramInternals {
 public:
  explicit ProgramInternals(Program& program) : p_(program) {}

  // The parts.
  GameState& state() { return p_.g; }
  LcdScreen& screen() { return p_.screen; }
  HostWindow& host() { return p_.host; }
  std::vector<ImageObject>& images() { return p_.images; }
  Beeper& beeper() { return p_.beeper; }
  Keyboard& keyboard() { return p_.keyboard; }
  MoveTimer& timer() { return p_.timer; }
  RandomSource& random() { return p_.random; }
  platform::Platform& platform() { return p_.p; }

  // The phases, as run() strings them together.
  void StartUp() { p_.StartUp(); }
  void TitleScreen() { p_.TitleScreen(); }
  DealEnd StartDeal() { return p_.StartDeal(); }
  bool PlayerMove(const Text& key) { return p_.PlayerMove(key); }
  bool EndDeal(DealEnd how) { return p_.EndDeal(how); }

 private:
  Program& p_;
};

}  // namespace tq
