// Generator of the device picture TQ-316.g_.
// Usage: resgen_skin <output file> <keyboard layout> <glyph text art>...
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "device_skin.h"
#include "glyph_font.h"
#include "keyboard_layout.h"

int main(int argc, char** argv) {
  using namespace tq::resgen;
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s <output file> <keyboard layout> <glyph text art>...\n", argv[0]);
    return 2;
  }
  GlyphTable font;
  std::string error = loadGlyphFiles(std::vector<std::string>(argv + 3, argv + argc), font);

  std::vector<KeyCap> keys;
  if (error.empty()) {
    std::ifstream file(argv[2], std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    if (!file) error = std::string("cannot read ") + argv[2];
    else if (std::string e = parseKeyboardLayout(text.str(), keys); !e.empty()) error = argv[2] + (": " + e);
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
  return writeFile(argv[1], encodeBmp(skin.image)) ? 0 : 1;
}
