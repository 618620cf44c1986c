// Writes a pixel drawing as a scalable SVG picture, every pixel a square.
#include "svg_writer.h"

#include <cstdio>
#include <string>

namespace tq::resgen {

// Scans each row from left to right, joins neighbouring pixels of equal colour index into one
// rectangle of height 1, and leaves a gap for negative indices.
Bytes encodeSvg(const IconArt& art) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  text += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(art.width) + "\" height=\"" +
          std::to_string(art.height) + "\" viewBox=\"0 0 " + std::to_string(art.width) + " " +
          std::to_string(art.height) + "\" shape-rendering=\"crispEdges\">\n";
  for (int y = 0; y < art.height; ++y) {
    const int* row = &art.pixels[static_cast<std::size_t>(y) * art.width];
    for (int x = 0; x < art.width;) {
      // A run stops at the row's end; indices 3 3 3 5 give x 0 width 3, then x 3 width 1.
      int end = x + 1;
      while (end < art.width && row[end] == row[x]) ++end;
      if (row[x] >= 0) {
        const Rgb c = art.colours[row[x]];
        // Fixed text and colour take 53 characters and three ints at most 11 each, so a rectangle
        // always fits.
        char rect[128];
        std::snprintf(rect, sizeof rect, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" fill=\"#%02x%02x%02x\"/>\n",
                      x, y, end - x, c.r, c.g, c.b);
        text += rect;
      }
      x = end;
    }
  }
  text += "</svg>\n";
  return Bytes(text.begin(), text.end());
}

}  // namespace tq::resgen
