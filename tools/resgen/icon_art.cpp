// Parsing of the icon text art.
#include "icon_art.h"

#include <array>
#include <sstream>

namespace tq::resgen {

// Reads the text in two phases. Statements first fill a table from character to colour index or
// see-through; after the pixels line, each character is looked up there and appended to
// art.pixels, row by row. The switch is one way, so every name must come before the rows. On an
// error, art keeps what was read so far.
std::string parseIconArt(std::string_view text, IconArt& art) {
  art = IconArt{};
  constexpr int kUnset = -2, kClear = -1;
  std::array<int, 256> meaning;
  meaning.fill(kUnset);

  std::istringstream lines{std::string(text)};
  std::string line;
  int lineNo = 0;
  bool inPixels = false;
  while (std::getline(lines, line)) {
    ++lineNo;
    // getline leaves the carriage return of a CRLF line in place, and in a pixel row it would
    // count as one more pixel.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string at = "line " + std::to_string(lineNo) + ": ";
    if (inPixels) {
      // Empty lines may stand between rows, but '#' starts no comment here: it is looked up like
      // any other pixel character.
      if (line.empty()) continue;
      if (art.width == 0) art.width = static_cast<int>(line.size());
      if (static_cast<int>(line.size()) != art.width) return at + "every row must be as wide as the first";
      for (unsigned char c : line) {
        if (meaning[c] == kUnset) return at + "'" + std::string(1, static_cast<char>(c)) + "' names no colour";
        art.pixels.push_back(meaning[c]);
      }
      ++art.height;
      continue;
    }
    std::istringstream words(line);
    std::string verb, name;
    if (!(words >> verb) || verb[0] == '#') continue;
    if (verb == "pixels") {
      inPixels = true;
      continue;
    }
    if (!(words >> name) || name.size() != 1) return at + "expected one character to name";
    const auto key = static_cast<unsigned char>(name[0]);
    if (meaning[key] != kUnset) return at + "'" + name + "' is named twice";
    if (verb == "clear") {
      meaning[key] = kClear;
    } else if (verb == "colour") {
      int r = -1, g = -1, b = -1;
      if (!(words >> r >> g >> b) || r < 0 || g < 0 || b < 0 || r > 255 || g > 255 || b > 255)
        return at + "a colour needs red, green and blue from 0 to 255";
      meaning[key] = static_cast<int>(art.colours.size());
      art.colours.push_back({static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)});
    } else {
      return at + "expected 'colour', 'clear' or 'pixels'";
    }
  }
  if (art.height == 0) return "no pixels";
  return {};
}

}  // namespace tq::resgen
