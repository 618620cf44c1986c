// The title screen as one frame of pixels in a file, for the minimal programs.
//
// The file holds the width and the height (32 bits each, little-endian), then
// the pixels, 0x00RRGGBB, rows top to bottom: exactly what the game's window
// shows once its title screen is drawn. Plain C stdio, so that the native and
// the Windows baselines read it alike.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace tq::bench {

struct Frame {
  int w = 0, h = 0;
  std::vector<std::uint32_t> pixels;
};

inline bool ReadFrame(const char* path, Frame& frame) {
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  std::uint32_t size[2] = {0, 0};
  bool ok = std::fread(size, sizeof size, 1, f) == 1 && size[0] > 0 && size[1] > 0 &&
            size[0] <= 8192 && size[1] <= 8192;
  if (ok) {
    frame.w = static_cast<int>(size[0]);
    frame.h = static_cast<int>(size[1]);
    frame.pixels.resize(static_cast<std::size_t>(frame.w) * frame.h);
    ok = std::fread(frame.pixels.data(), 4, frame.pixels.size(), f) == frame.pixels.size();
  }
  std::fclose(f);
  return ok;
}

inline bool WriteFrame(const char* path, const Frame& frame) {
  std::FILE* f = std::fopen(path, "wb");
  if (f == nullptr) return false;
  const std::uint32_t size[2] = {static_cast<std::uint32_t>(frame.w), static_cast<std::uint32_t>(frame.h)};
  bool ok = std::fwrite(size, sizeof size, 1, f) == 1 &&
            std::fwrite(frame.pixels.data(), 4, frame.pixels.size(), f) == frame.pixels.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace tq::bench
