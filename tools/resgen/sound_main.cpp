// Generator of the two beeps, beep0.wav (the player's, lower) and beep1.wav (the computer's, higher).
// Usage: resgen_sound <output folder>
#include <cstdio>
#include <string>

#include "beep_synth.h"
#include "wav_writer.h"

int main(int argc, char** argv) {
  using namespace tq::resgen;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  constexpr std::uint32_t kRate = 22050;
  const std::string dir = argv[1];
  BeepShape low;
  low.frequency = 1600;
  BeepShape high;
  high.frequency = 2400;
  const bool ok = writeFile(dir + "/beep0.wav", encodeWav(synthBeep(low, kRate), kRate)) &&
                  writeFile(dir + "/beep1.wav", encodeWav(synthBeep(high, kRate), kRate));
  return ok ? 0 : 1;
}
