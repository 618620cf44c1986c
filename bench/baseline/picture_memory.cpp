// picture_memory: how much memory the game's pictures take once decoded, the
// part of the game's peak memory that no minimal window program has.
//
// Usage: picture_memory GAME_DIR   (GAME_DIR holds res/ and the settings file)
// Starts the game up on the headless backend (the same decoders as the SDL
// backend) and adds up the pixels, 4 bytes each, of every bitmap its 260
// pictures hold: the decoded files (figure pictures_mib) and the two strips
// that start-up captures from the BackBuffer (captures_mib). The BackBuffer
// itself, the size of the screen, is not counted.
#include <cstdio>
#include <memory>

#include "../desktop/figures.h"
#include "game/program.h"
#include "support/program_internals.h"
#include "lcd/image_roles.h"
#include "platform/headless/headless_platform.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: picture_memory GAME_DIR\n");
    return 2;
  }
  tq::platform::HeadlessPlatform::Options options;
  options.root = argv[1];
  tq::platform::HeadlessPlatform hp(options);
  auto program = std::make_unique<tq::Program>(hp.platform());
  tq::ProgramInternals internals(*program);
  hp.run([&] { internals.StartUp(); });
  double pictures = 0, captures = 0;
  int decoded = 0;
  for (int i = 0; i < static_cast<int>(internals.images().size()); ++i) {
    const tq::platform::Surface* bitmap = internals.images()[i].bitmap();
    if (bitmap == nullptr) continue;
    const double bytes = 4.0 * bitmap->width() * bitmap->height();
    if (i == tq::kScrollBuffer || i == tq::kBlankRow) {
      captures += bytes;
    } else {
      pictures += bytes;
      ++decoded;
    }
  }
  if (decoded == 0) {
    std::fprintf(stderr, "picture_memory: no pictures in %s/res\n", argv[1]);
    return 1;
  }
  std::printf("note: %d decoded pictures\n", decoded);
  tq::bench::PrintValue("pictures_mib", pictures / (1 << 20), "MiB");
  tq::bench::PrintValue("captures_mib", captures / (1 << 20), "MiB");
  return 0;
}
