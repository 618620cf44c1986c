// Generator of the program icons: icon101.ico (32 x 32), icon102.ico (16 x 16)
// and tq316.png, the 32 x 32 art doubled for desktops that want a larger icon.
// Usage: resgen_icons <output folder> <32 x 32 art> <16 x 16 art>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "ico_writer.h"
#include "icon_art.h"
#include "png_writer.h"

namespace {

using namespace tq::resgen;

// Turns two text drawings into three icon files. main carries one error string through loading
// both drawings and encoding both ICO files, and each step runs only while that string is empty,
// so no file is written unless all four succeed. The PNG reuses the larger drawing, with
// doubledRgba supplying its pixels.
std::string loadArt(const std::string& path, int size, IconArt& art) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  if (!file) return "cannot read " + path;
  std::string error = parseIconArt(text.str(), art);
  if (error.empty() && (art.width != size || art.height != size))
    error = "must be " + std::to_string(size) + " x " + std::to_string(size) + " pixels";
  return error.empty() ? error : path + ": " + error;
}

std::vector<std::uint8_t> doubledRgba(const IconArt& art) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 2 * art.height; ++y) {
    for (int x = 0; x < 2 * art.width; ++x) {
      // Halving maps output columns 2k and 2k + 1 to source column k, and rows likewise: x = 7, y
      // = 4 reads column 3 of row 2.
      const int p = art.pixels[static_cast<std::size_t>(y / 2) * art.width + x / 2];
      // The index -1 must be caught before the lookup in colours; such pixels become black with
      // alpha 0.
      const Rgb c = p < 0 ? Rgb{} : art.colours[p];
      rgba.insert(rgba.end(), {c.r, c.g, c.b, static_cast<std::uint8_t>(p < 0 ? 0 : 255)});
    }
  }
  return rgba;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <output folder> <32 x 32 art> <16 x 16 art>\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  IconArt big, small;
  std::string error = loadArt(argv[2], 32, big);
  if (error.empty()) error = loadArt(argv[3], 16, small);
  Bytes ico101, ico102;
  if (error.empty()) error = encodeIco4(big, ico101);
  if (error.empty()) error = encodeIco4(small, ico102);
  if (!error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // The chain stops at the first write that returns false and leaves earlier files in place.
  const bool ok = writeFile(dir + "/icon101.ico", ico101) && writeFile(dir + "/icon102.ico", ico102) &&
                  writeFile(dir + "/tq316.png", encodePngRgba(2 * big.width, 2 * big.height, doubledRgba(big)));
  return ok ? 0 : 1;
}
