// read_lcd: reads what the LCD shows from a screenshot of the window, by matching
// each cell against the glyph pictures, and prints the four rows.
//
// Usage: read_lcd SCREENSHOT.ppm CLIENT_X CLIENT_Y
//        read_lcd --find SCREENSHOT.ppm
//        read_lcd --next-key | --yield-key  < ROWS
// The screenshot is a binary PPM (P6) of the screen; (CLIENT_X, CLIENT_Y) is
// where the window's client area starts in it. Rows are printed one per line,
// characters outside printable ASCII as {code}, unreadable cells as {0}.
// With --find it prints where the client area starts, "X Y", found by the
// device picture's lettering, for windows that a compositor placed itself;
// it exits 1 when the picture is nowhere on the screen.
// With --next-key it reads four rows as printed above from standard input, and
// prints "KEY COLUMN": the key (1 to 4) of the player's first card that fits a
// pile by the game's own rules, and the column of that pile. With --yield-key,
// while one of the computer's cards fits, the key of the player's first card
// that fits nowhere (which hands the computer its move) and "-"; otherwise as
// --next-key. Either exits 1 when there is no such key, and 2 when the rows are
// not a playing field.
#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <iostream>
#include <string>

#include "field/field.h"
#include "platform/pixels/decode/picture_decoders.h"
#include "support/field_keys.h"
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

// Where a strip of the device picture's lettering ("TQ-316") lies on the
// screen, as the top-left corner of the picture.
int FindClient(const tq::platform::PixelSurface& shot) {
  std::ifstream in(tq::test::GameDir() + "/res/chr/TQ-316.g_", std::ios::binary);
  const tq::platform::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto device = tq::platform::DecodeBmp(bytes);
  constexpr int kX = 96, kY = 40, kWidth = 64;  // through the lettering, unlike any other row
  if (!device || device->width() < kX + kWidth || device->height() <= kY) {
    std::cerr << "read_lcd: no device picture in " << tq::test::GameDir() << "\n";
    return 2;
  }
  const std::uint32_t* strip = device->row(kY) + kX;
  for (int y = kY; y < shot.height(); ++y) {
    const std::uint32_t* row = shot.row(y);
    for (int x = kX; x + kWidth <= shot.width(); ++x) {
      if (std::equal(strip, strip + kWidth, row + x)) {
        std::cout << x - kX << " " << y - kY << "\n";
        return 0;
      }
    }
  }
  return 1;
}

// --next-key and --yield-key: the rows from standard input, the key to standard output.
int ChooseKey(bool yield) {
  std::array<std::string, 4> rows;
  for (std::string& row : rows) {
    if (!std::getline(std::cin, row)) break;
  }
  const auto g = tq::test::FieldState(rows);
  if (!g) {
    std::cerr << "read_lcd: the rows are not a playing field\n";
    return 2;
  }
  const auto choice = yield ? tq::test::YieldKey(*g) : tq::test::NextKey(*g);
  if (!choice) return 1;
  std::cout << choice->key << " ";
  if (choice->pile == tq::Pile::None) {
    std::cout << "-\n";
  } else {
    std::cout << tq::field::PilePlace(choice->pile).column << "\n";
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--next-key" || std::string(argv[1]) == "--yield-key")) {
    return ChooseKey(std::string(argv[1]) == "--yield-key");
  }
  const bool find = argc == 3 && std::string(argv[1]) == "--find";
  if (argc != 4 && !find) {
    std::cerr << "usage: read_lcd SCREENSHOT.ppm CLIENT_X CLIENT_Y\n       read_lcd --find SCREENSHOT.ppm\n"
                 "       read_lcd --next-key | --yield-key  < ROWS\n";
    return 2;
  }
  if (find) {
    tq::platform::PixelSurface shot(0, 0);
    if (!ReadPpm(argv[2], shot)) {
      std::cerr << "read_lcd: not a binary PPM: " << argv[2] << "\n";
      return 2;
    }
    return FindClient(shot);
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
