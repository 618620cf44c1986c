// Helpers for scenarios inside a deal.
#include "support/deal_scenario.h"

#include <stdexcept>

namespace tq::test {

// Plays seeds 1 to 4999, each in a fresh game run one tick past kLoopStarts, and throws when none
// satisfies the predicate.
std::uint32_t FindSeed(const std::function<bool(const GameState&)>& wanted) {
  for (std::uint32_t seed = 1; seed < 5000; ++seed) {
    HeadlessGame game;
    game.useSeed(seed);
    EndTitleAtOnce(game);
    game.runUntil(kLoopStarts + 1);
    if (wanted(game.program->state())) return seed;
  }
  throw std::runtime_error("no seed meets the scenario");
}

}  // namespace tq::test
