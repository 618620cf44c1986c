// Smoke program of the SDL backend: a tiny host, coloured squares, keys and beeps reported.
//
// Uses nothing but the platform layer. It prints one line per milestone on
// stdout, which smoke.sh follows: "screen WxH", "painted", "wave missing N",
// "wave silent N", "drawn", then "key 0xNN down|up" for every change of the key
// table, until the window is closed and the backend ends the process.
// With --bench it first times 2000 draw + repaintNow round trips and prints the median.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace {

using namespace tq::platform;

// The squares that smoke.sh looks for in its screenshot.
struct Square {
  int x, y;
  std::uint32_t rgb;
};
constexpr Square kSquares[] = {
    {100, 100, 0xFF0000}, {200, 100, 0x00FF00}, {300, 100, 0x0000FF},
    {400, 100, 0xFFFFFF}, {848, 298, 0xFFFF00},  // the bottom-right corner of 880 x 330
};
constexpr int kSide = 32;

class SmokeHost final : public WindowEvents {
 public:
  explicit SmokeHost(Platform& p) : p_(p) {}

  void onCreate() override {
    const Size screen = p_.window.screenSize();
    auto buffer = p_.graphics.createSurface(screen.w, screen.h);
    p_.graphics.fillBlack(*buffer);
    std::lock_guard hold(lock_);
    back_ = std::move(buffer);
  }
  void onPaint(Rect r) override {
    {
      std::lock_guard hold(lock_);
      if (back_) p_.window.blitToWindow(*back_, r, r.x, r.y);
    }
    painted_.store(true);
  }
  void onDestroy() override {
    std::lock_guard hold(lock_);
    back_.reset();
  }

  bool painted() const { return painted_.load(); }

  // Draws a picture into the BackBuffer, then has the window show it; the lock
  // is let go before the paint, which the window thread carries out under it.
  void drawAndShow(const Surface& picture, int x, int y) {
    {
      std::lock_guard hold(lock_);
      if (!back_) return;
      p_.graphics.copy(picture, {0, 0, picture.width(), picture.height()}, *back_, x, y);
    }
    p_.window.repaintNow({x, y, picture.width(), picture.height()});
  }

 private:
  Platform& p_;
  std::mutex lock_;
  std::unique_ptr<Surface> back_;
  std::atomic<bool> painted_{false};
};

void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A one-colour 24-bit bitmap file, so that the squares come through the
// platform's own picture decoding.
Bytes SquareBmp(std::uint32_t rgb) {
  const std::uint32_t rowBytes = kSide * 3;  // already a multiple of 4
  Bytes b;
  b.push_back('B');
  b.push_back('M');
  Put32(b, 54 + rowBytes * kSide);
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, kSide);
  Put32(b, kSide);
  Put16(b, 1);
  Put16(b, 24);
  for (int i = 0; i < 6; ++i) Put32(b, 0);
  for (int i = 0; i < kSide * kSide; ++i) {
    b.push_back(static_cast<std::uint8_t>(rgb));
    b.push_back(static_cast<std::uint8_t>(rgb >> 8));
    b.push_back(static_cast<std::uint8_t>(rgb >> 16));
  }
  return b;
}

std::unique_ptr<Surface> SquareOf(Platform& p, std::uint32_t rgb) {
  auto s = p.graphics.decodePicture(Graphics::PictureKind::Bmp, "square.bmp", SquareBmp(rgb));
  if (!s) {
    std::fprintf(stderr, "sdl_smoke: the square picture did not decode\n");
    p.process.exit(3);
  }
  return s;
}

// 50 ms of silence as a 22050 Hz 16-bit mono wave file.
void WriteSilentWave(const std::filesystem::path& path) {
  const std::uint32_t samples = 22050 / 20;
  Bytes b = {'R', 'I', 'F', 'F'};
  Put32(b, 36 + samples * 2);
  for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<std::uint8_t>(c));
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, 1);
  Put32(b, 22050);
  Put32(b, 22050 * 2);
  Put16(b, 2);
  Put16(b, 16);
  for (char c : std::string("data")) b.push_back(static_cast<std::uint8_t>(c));
  Put32(b, samples * 2);
  b.resize(b.size() + samples * 2, 0);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

void Say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

void Bench(Platform& p, SmokeHost& host) {
  auto red = SquareOf(p, 0xC00000);
  auto grey = SquareOf(p, 0x404040);
  constexpr int kRounds = 2000;
  std::vector<double> us;
  us.reserve(kRounds);
  for (int i = 0; i < kRounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    host.drawAndShow(i % 2 ? *red : *grey, 16 + (i % 20) * 40, 200);
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                     .count());
  }
  std::sort(us.begin(), us.end());
  std::printf("bench draw+repaint 32x32: median %.1f us, 90%% %.1f us, max %.1f us over %d\n",
              us[us.size() / 2], us[us.size() * 9 / 10], us.back(), kRounds);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const bool bench = argc > 1 && std::strcmp(argv[1], "--bench") == 0;
  // Laid out like the game's folder, a picture in res/chr, so the backend reads
  // its files from here (an empty res/chr would count as no pictures).
  std::filesystem::create_directories("res/chr");
  const Bytes square = SquareBmp(0xFF0000);
  std::ofstream("res/chr/c032.g_", std::ios::binary)
      .write(reinterpret_cast<const char*>(square.data()), static_cast<std::streamsize>(square.size()));
  Platform& p = ThePlatform();
  SmokeHost host(p);
  p.window.startWindowThread(host, "VODUD UREVAV");
  while (!host.painted()) p.clock.sleep(20);
  const Size screen = p.window.screenSize();
  std::printf("screen %dx%d\n", screen.w, screen.h);
  Say("painted");

  p.window.setTitle("TQ-316 SPEED");
  p.window.setSmallIcon();
  p.window.setFixedFrame();
  p.window.placeTopLeft(890, 359);

  // Sounds: a missing file must fail at once; a real one plays where there is
  // a sound device and fails quietly where there is none.
  std::printf("wave missing %d\n", p.wave.play("res\\sound\\missing.wav") ? 1 : 0);
  WriteSilentWave("res/sound/smoke.wav");
  std::printf("wave silent %d\n", p.wave.play("res\\sound\\smoke.wav") ? 1 : 0);
  std::fflush(stdout);

  if (bench) Bench(p, host);
  for (const Square& s : kSquares) host.drawAndShow(*SquareOf(p, s.rgb), s.x, s.y);
  Say("drawn");

  // The key table as the game would poll it.
  bool was[256] = {};
  for (;;) {
    for (int vk = 0; vk < 256; ++vk) {
      const bool down = p.keys.isKeyDown(vk);
      if (down != was[vk]) {
        std::printf("key 0x%02X %s\n", vk, down ? "down" : "up");
        std::fflush(stdout);
        was[vk] = down;
      }
    }
    p.clock.sleep(5);
  }
}
