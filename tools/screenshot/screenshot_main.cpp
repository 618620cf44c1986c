// screenshot: runs the game on the headless backend and writes what the window's
// client area shows at a given time to a PNG file, for the docs.
//
// Usage: screenshot --seed N --at MS --out FILE [--large]
// MS counts from the start of the title screen, as in the replay tool.
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "game/program.h"
#include "host/window_setup.h"
#include "platform/headless/headless_platform.h"
#include "png_writer.h"

namespace {

// Stops the run a given time after the title screen began.
class StopAfterTitle final : public tq::GameObserver {
 public:
  StopAfterTitle(tq::platform::HeadlessPlatform& hp, std::uint32_t at) : hp_(hp), at_(at) {}
  void onSeedFromClock() override { hp_.stopAt(hp_.now() + at_); }

 private:
  tq::platform::HeadlessPlatform& hp_;
  std::uint32_t at_;
};

}  // namespace

int main(int argc, char** argv) {
  std::uint32_t seed = 1, at = 0;
  std::string out;
  bool large = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--large") {
      large = true;
    } else if (i + 1 < argc && (arg == "--seed" || arg == "--at" || arg == "--out")) {
      std::string value = argv[++i];
      if (arg == "--out") {
        out = value;
      } else {
        (arg == "--seed" ? seed : at) = static_cast<std::uint32_t>(std::stoul(value));
      }
    } else {
      std::cerr << "usage: screenshot --seed N --at MS --out FILE [--large]\n";
      return 2;
    }
  }
  if (out.empty()) {
    std::cerr << "screenshot: --out is required\n";
    return 2;
  }

  tq::platform::HeadlessPlatform hp({});
  const std::string settings = large ? "1,0" : "0,0";
  hp.replaceFile(tq::kSettingsFileName, tq::platform::Bytes(settings.begin(), settings.end()));
  auto program = std::make_unique<tq::Program>(hp.platform());
  StopAfterTitle stop(hp, at);
  program->setObserver(&stop);
  program->overrideSeed(seed);
  hp.run([&] { program->run(); });

  const auto& window = hp.windowPixels();
  const int w = hp.outerSize().w - tq::platform::kWindowsFrameAllowance.w;
  const int h = hp.outerSize().h - tq::platform::kWindowsFrameAllowance.h;
  std::vector<std::uint8_t> rgba;
  rgba.reserve(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint32_t p = window.at(x, y);
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                               static_cast<std::uint8_t>(p), 255});
    }
  }
  tq::resgen::Bytes png = tq::resgen::encodePngRgba(w, h, rgba);
  std::ofstream file(out, std::ios::binary);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!file) {
    std::cerr << "screenshot: cannot write " << out << "\n";
    return 1;
  }
  return 0;
}
