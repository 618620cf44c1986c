// Generator of the glyph pictures c000.g_ to c255.g_ and the empty panel c256.g_.
// Usage: resgen_glyphs <output folder> <glyph text art>...
#include <cstdio>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "glyph_font.h"
#include "lcd_cell.h"

namespace {

// Loads and checks the whole glyph table before writing any picture, so an error in the text art
// writes nothing; then writes one cell per code and the blank panel as number 256, with numbers
// padded to three digits, so 7 gives c007.g_.
std::string pictureName(int index) {
  char name[16];
  std::snprintf(name, sizeof name, "c%03d.g_", index);
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tq::resgen;
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <output folder> <glyph text art>...\n", argv[0]);
    return 2;
  }
  const std::string outDir = argv[1];
  GlyphTable table;
  std::string error = loadGlyphFiles(std::vector<std::string>(argv + 2, argv + argc), table);
  if (error.empty()) error = checkGlyphTable(table);
  if (!error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }

  for (int code = 0; code < 256; ++code) {
    Image cell(kCellSize, kCellSize, kPanelColour);
    // The dereference relies on checkGlyphTable having turned down a table with a missing code; an
    // empty optional here would be undefined behaviour.
    paintCell(cell, 0, 0, *table[code]);
    if (!writeFile(outDir + "/" + pictureName(code), encodeBmp(cell))) return 1;
  }
  if (!writeFile(outDir + "/" + pictureName(256), encodeBmp(paintBlankPanel()))) return 1;
  return 0;
}
