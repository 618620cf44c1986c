// title_frame: runs the game on the headless backend until its title screen is
// drawn and writes the window's client area as a frame file (frame_file.h), the
// picture that the minimal window programs show.
//
// Usage: title_frame GAME_DIR OUT   (GAME_DIR holds res/ and the settings file)
#include <cstdio>
#include <memory>

#include "frame_file.h"
#include "game/program.h"
#include "platform/headless/headless_platform.h"

namespace {

// The title is drawn once the player's suit stands right of "Speed".
class StopAtTitle final : public tq::GameObserver {
 public:
  explicit StopAtTitle(tq::platform::HeadlessPlatform& hp) : hp_(hp) {}
  void onPut(int column, int row, std::uint8_t code) override {
    if (column == 12 && row == 1 && code == 232) {
      drawn = true;
      hp_.stopAt(hp_.now());
    }
  }
  bool drawn = false;

 private:
  tq::platform::HeadlessPlatform& hp_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: title_frame GAME_DIR OUT\n");
    return 2;
  }
  tq::platform::HeadlessPlatform::Options options;
  options.root = argv[1];
  tq::platform::HeadlessPlatform hp(options);
  auto program = std::make_unique<tq::Program>(hp.platform());
  StopAtTitle stop(hp);
  program->setObserver(&stop);
  hp.stopAt(60 * 1000);
  hp.run([&] { program->run(); });
  if (!stop.drawn) {
    std::fprintf(stderr, "title_frame: no title screen from %s\n", argv[1]);
    return 1;
  }
  const auto& window = hp.windowPixels();
  tq::bench::Frame frame;
  frame.w = hp.outerSize().w - tq::platform::kWindowsFrameAllowance.w;
  frame.h = hp.outerSize().h - tq::platform::kWindowsFrameAllowance.h;
  if (frame.w <= 0 || frame.h <= 0 || frame.w > window.width() || frame.h > window.height()) {
    std::fprintf(stderr, "title_frame: the window was never placed\n");
    return 1;
  }
  for (int y = 0; y < frame.h; ++y) frame.pixels.insert(frame.pixels.end(), window.row(y), window.row(y) + frame.w);
  if (!tq::bench::WriteFrame(argv[2], frame)) {
    std::fprintf(stderr, "title_frame: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
