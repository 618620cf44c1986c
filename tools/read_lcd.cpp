// read_lcd: reads what the LCD shows from a screenshot of the window, by matching
// each cell against the glyph pictures, and prints the four rows.
//
// Usage: read_lcd SCREENSHOT.ppm CLIENT_X CLIENT_Y
// The screenshot is a binary PPM (P6) of the screen; (CLIENT_X, CLIENT_Y) is
// where the window's client area starts in it. Rows are printed one per line,
// characters outside printable ASCII as {code}, unreadable cells as {0}.
#include <fstream>
#include <iostream>
#include <string>

#include "support/headless_game.h"

namespace {

bool ReadPpm(const std::string& path, tq::platform::PixelSurface& out) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int w = 0, h = 0, maxval = 0;
  if (!(in >> magic >> w >> h >> maxval) || magic != "P6" || maxval != 255 || w <= 0 || h <= 0 ||
      w > 16384 || h > 16384) {
    return false;
  }
  in.get();
  out = tq::platform::PixelSurface(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      unsigned char rgb[3];
      if (!in.read(reinterpret_cast<char*>(rgb), 3)) return false;
      out.set(x, y, (rgb[0] << 16) | (rgb[1] << 8) | rgb[2]);
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: read_lcd SCREENSHOT.ppm CLIENT_X CLIENT_Y\n";
    return 2;
  }
  tq::platform::PixelSurface shot(0, 0);
  if (!ReadPpm(argv[1], shot)) {
    std::cerr << "read_lcd: not a binary PPM: " << argv[1] << "\n";
    return 1;
  }
  const int cx = std::stoi(argv[2]), cy = std::stoi(argv[3]);
  tq::platform::PixelSurface client(std::max(shot.width() - cx, 0), std::max(shot.height() - cy, 0));
  tq::platform::CopyPixels(shot, {cx, cy, client.width(), client.height()}, client, 0, 0);
  for (const std::string& row : tq::test::Reader().rows(client)) {
    std::cout << tq::test::Printable(row) << "\n";
  }
  return 0;
}
