// Parsing of the key layout text.
#include "keyboard_layout.h"

#include <sstream>

namespace tq::resgen {

namespace {

// Turns "\ddd" escapes into bytes; false when an escape is not three digits up to 255.
bool unescape(std::string_view in, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '\\') {
      out += in[i];
      continue;
    }
    // All three digits must exist: for "\065" at i = 0, i + 3 is 3, just inside the size of 4.
    if (i + 3 >= in.size()) return false;
    int code = 0;
    for (std::size_t k = 1; k <= 3; ++k) {
      const char c = in[i + k];
      if (c < '0' || c > '9') return false;
      code = code * 10 + (c - '0');
    }
    if (code > 255) return false;
    out += static_cast<char>(code);
    i += 3;
  }
  return true;
}

// Geometry of the current block, plus the number of rows placed in it, which sets the y of the
// next row. open tells a block that was read from the zero defaults.
struct Block {
  int x = 0, y = 0, keyWidth = 0, keyHeight = 0, pitchX = 0, pitchY = 0;
  int rows = 0;
  bool open = false;
};

}  // namespace

std::string parseKeyboardLayout(std::string_view text, std::vector<KeyCap>& keys) {
  std::istringstream lines{std::string(text)};
  std::string line;
  int lineNo = 0;
  Block block;
  while (std::getline(lines, line)) {
    ++lineNo;
    const std::string at = "line " + std::to_string(lineNo) + ": ";
    std::istringstream words(line);
    std::string verb;
    if (!(words >> verb) || verb[0] == '#') continue;
    if (verb == "block") {
      if (!(words >> block.x >> block.y >> block.keyWidth >> block.keyHeight >> block.pitchX >> block.pitchY))
        return at + "block needs x, y, key width, key height, pitch x and pitch y";
      block.rows = 0;
      block.open = true;
      continue;
    }
    if (verb != "row") return at + "expected 'block' or 'row'";
    if (!block.open) return at + "a row needs a block before it";
    int indent = 0;
    std::string style;
    if (!(words >> indent >> style)) return at + "row needs an indent and a style";

    int x = block.x + indent;
    const int y = block.y + block.rows * block.pitchY;
    std::string word;
    while (words >> word) {
      int span = 1;
      // Only a final star with one digit from 1 to 9 after at least one character is a width.
      // "*2", "A*0" and "A*12" stay legends, while "**2" is a star on a key two pitches wide.
      const std::size_t star = word.rfind('*');
      if (star != std::string::npos && star > 0 && star + 2 == word.size() && word[star + 1] >= '1' &&
          word[star + 1] <= '9') {
        span = word[star + 1] - '0';
        word.resize(star);
      }
      if (word.size() > 1 && word[0] == '@') {
        style = word.substr(1);
        continue;
      }
      if (word == "_") {
        x += span * block.pitchX;
        continue;
      }
      KeyCap key;
      // Escapes are decoded after the tests for '*', '@' and '_', so "\095" gives a key marked
      // with an underscore instead of a gap.
      if (!unescape(word, key.legend)) return at + "'\\' must be followed by a code of three digits, 0 to 255";
      key.x = x;
      key.y = y;
      // A wide key also covers the gaps between the pitches it spans: pitch 40, key width 36 and
      // span 2 give 80 - 4 = 76.
      key.width = span * block.pitchX - (block.pitchX - block.keyWidth);
      key.height = block.keyHeight;
      key.style = style;
      keys.push_back(std::move(key));
      x += span * block.pitchX;
    }
    // A row without legends counts too, so it leaves an empty row in the block.
    ++block.rows;
  }
  return {};
}

}  // namespace tq::resgen
