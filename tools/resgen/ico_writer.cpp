// ICO encoding: directory, one entry, a 40-byte header with doubled height,
// palette, 4-bit colour rows and the 1-bit see-through mask, both bottom-up.
#include "ico_writer.h"

#include <vector>

namespace tq::resgen {

std::string encodeIco4(const IconArt& art, Bytes& out) {
  out.clear();
  if (art.width < 1 || art.height < 1 || art.width > 255 || art.height > 255) return "icon size out of range";

  // Palette entry 0 is black: the mask shows the background through pixels
  // whose colour bits are zero, so see-through pixels use it.
  std::vector<Rgb> palette = {Rgb{}};
  std::vector<int> slot(art.colours.size());
  for (std::size_t i = 0; i < art.colours.size(); ++i) {
    std::size_t j = 0;
    while (j < palette.size() && !(palette[j] == art.colours[i])) ++j;
    if (j == palette.size()) palette.push_back(art.colours[i]);
    slot[i] = static_cast<int>(j);
  }
  if (palette.size() > 16) return "icon needs " + std::to_string(palette.size()) + " colours, at most 16 fit";
  palette.resize(16);

  const int w = art.width, h = art.height;
  const std::uint32_t colourRow = (static_cast<std::uint32_t>(w) * 4 + 31) / 32 * 4;
  const std::uint32_t maskRow = (static_cast<std::uint32_t>(w) + 31) / 32 * 4;
  const std::uint32_t imageBytes = 40 + 16 * 4 + (colourRow + maskRow) * static_cast<std::uint32_t>(h);

  putU16le(out, 0);  // reserved
  putU16le(out, 1);  // icon
  putU16le(out, 1);  // one image
  putU8(out, static_cast<unsigned>(w));
  putU8(out, static_cast<unsigned>(h));
  putU8(out, 16);  // palette size
  putU8(out, 0);
  putU16le(out, 1);  // planes
  putU16le(out, 4);  // bits per pixel
  putU32le(out, imageBytes);
  putU32le(out, 6 + 16);  // image follows the directory and its entry

  putU32le(out, 40);
  putU32le(out, static_cast<std::uint32_t>(w));
  putU32le(out, static_cast<std::uint32_t>(2 * h));  // colour rows and mask rows together
  putU16le(out, 1);
  putU16le(out, 4);
  putU32le(out, 0);
  putU32le(out, (colourRow + maskRow) * static_cast<std::uint32_t>(h));
  putU32le(out, 0);
  putU32le(out, 0);
  putU32le(out, 16);
  putU32le(out, 0);
  for (const Rgb& c : palette) {
    putU8(out, c.b);
    putU8(out, c.g);
    putU8(out, c.r);
    putU8(out, 0);
  }

  auto pixel = [&](int x, int y) { return art.pixels[static_cast<std::size_t>(y) * w + x]; };
  for (int y = h - 1; y >= 0; --y) {
    Bytes row(colourRow, 0);
    for (int x = 0; x < w; ++x) {
      const int p = pixel(x, y);
      const unsigned index = p < 0 ? 0u : static_cast<unsigned>(slot[p]);
      row[x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  for (int y = h - 1; y >= 0; --y) {
    Bytes row(maskRow, 0);
    for (int x = 0; x < w; ++x)
      if (pixel(x, y) < 0) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    out.insert(out.end(), row.begin(), row.end());
  }
  return {};
}

}  // namespace tq::resgen
