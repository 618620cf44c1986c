// Generator of the device picture TQ-316.g_, and of the drawn keys' table: where
// the drawn keys lie, for the backends' mouse and touch (a C++ source) and the scripts (text).
// Usage: resgen_skin <output file> <drawn_keys.cpp> <drawn_keys.txt> <keyboard layout> <glyph text art>...
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "device_skin.h"
#include "drawn_keys.h"
#include "glyph_font.h"
#include "keyboard_layout.h"

int main(int argc, char** argv) {
  using namespace tq::resgen;
  if (argc < 6) {
    std::fprintf(stderr, "usage: %s <output file> <drawn_keys.cpp> <drawn_keys.txt> <keyboard layout> <glyph text art>...\n",
                 argv[0]);
    return 2;
  }
  GlyphTable font;
  std::string error = loadGlyphFiles(std::vector<std::string>(argv + 5, argv + argc), font);

  std::vector<KeyCap> keys;
  if (error.empty()) {
    std::ifstream file(argv[4], std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    if (!file) error = std::string("cannot read ") + argv[4];
    else if (std::string e = parseKeyboardLayout(text.str(), keys); !e.empty()) error = argv[4] + (": " + e);
  }
  SkinResult skin{Image(1, 1, {}), {}};
  if (error.empty()) {
    skin = paintDeviceSkin(font, keys);
    error = skin.error;
  }
  if (!error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const Bytes picture = encodeBmp(skin.image);
  const bool written = writeFile(argv[1], picture) && writeFile(argv[2], DrawnKeySource(keys, picture)) &&
                       writeFile(argv[3], DrawnKeyText(keys));
  return written ? 0 : 1;
}
