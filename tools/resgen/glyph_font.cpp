// Parsing and checking of the glyph text art.
#include "glyph_font.h"

#include <fstream>
#include <map>
#include <sstream>

namespace tq::resgen {

namespace {

// Reads glyph drawings from text files into one table and checks the result. loadGlyphFiles passes
// each file to parseGlyphText, which alternates between two states: waiting for a header, and
// taking rows until the glyph is full. The table is shared, so a code drawn in two files counts as
// a duplicate. Errors come back as messages, empty on success; glyphs stored before an error stay
// in the table. checkGlyphTable belongs after all loading, since it demands all 256 codes.
std::string where(std::string_view source, int line) {
  return std::string(source) + ":" + std::to_string(line) + ": ";
}

// Parses the code after '@'; -1 when it is not a number from 0 to 255.
int parseCode(std::string_view header) {
  int code = 0;
  std::size_t i = 1, digits = 0;
  // Stops after four digits, so code cannot overflow; the fourth is read only to be refused.
  // "@065" gives 65, "@0065" gives -1.
  while (i < header.size() && header[i] >= '0' && header[i] <= '9' && digits < 4) {
    code = code * 10 + (header[i] - '0');
    ++i;
    ++digits;
  }
  // A blank or tab ends the number and the rest is ignored: "@65 A" is 65, "@65A" is refused.
  const bool ended = i == header.size() || header[i] == ' ' || header[i] == '\t';
  if (digits == 0 || digits > 3 || !ended || code > 255) return -1;
  return code;
}

}  // namespace

std::string parseGlyphText(std::string_view text, std::string_view source, GlyphTable& table) {
  int lineNo = 0;
  int code = -1;       // glyph being drawn, or -1 between glyphs
  int headerLine = 0;
  int rowsRead = 0;
  Glyph glyph;

  std::size_t pos = 0;
  // With <=, the empty line after a final newline is visited too; pos then passes the size and the
  // loop ends.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    // Must come before the comment test, since a row may itself start with '#'.
    if (code >= 0) {
      if (line.size() != kDotCols) {
        return where(source, lineNo) + "glyph " + std::to_string(code) + ": a row must be " +
               std::to_string(kDotCols) + " characters of '#' and '.'";
      }
      std::uint8_t bits = 0;
      for (char c : line) {
        if (c != '#' && c != '.') return where(source, lineNo) + "only '#' and '.' may draw a row";
        // The leftmost dot ends in the highest bit used: "#..#." would give 10010, or 18.
        bits = static_cast<std::uint8_t>((bits << 1) | (c == '#' ? 1 : 0));
      }
      glyph.rows[rowsRead++] = bits;
      if (rowsRead == kDotRows) {
        // Stored only once complete, so a broken glyph never enters the table.
        table[code] = glyph;
        code = -1;
      }
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    if (line[0] != '@') return where(source, lineNo) + "expected '@<code>' to start a glyph";
    code = parseCode(line);
    if (code < 0) return where(source, lineNo) + "the code after '@' must be 0 to 255";
    if (table[code]) return where(source, lineNo) + "glyph " + std::to_string(code) + " is drawn twice";
    headerLine = lineNo;
    rowsRead = 0;
    glyph = Glyph{};
  }
  if (code >= 0) {
    return where(source, headerLine) + "glyph " + std::to_string(code) + " has only " +
           std::to_string(rowsRead) + " of " + std::to_string(kDotRows) + " rows";
  }
  return {};
}

std::string loadGlyphFiles(const std::vector<std::string>& paths, GlyphTable& table) {
  for (const std::string& path : paths) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return "cannot read " + path;
    std::ostringstream text;
    text << file.rdbuf();
    std::string error = parseGlyphText(text.str(), path, table);
    if (!error.empty()) return error;
  }
  return {};
}

std::string checkGlyphTable(const GlyphTable& table) {
  // Has to run first: the checks below dereference entries without testing them.
  for (int code = 0; code < 256; ++code)
    if (!table[code]) return "glyph " + std::to_string(code) + " is missing";
  if (*table[32] != Glyph{}) return "glyph 32 must be blank: it is what the empty panel shows";

  std::map<std::array<std::uint8_t, kDotRows>, int> seen;
  for (int code = 0; code < 256; ++code) {
    if (code == 32) continue;
    const Glyph& g = *table[code];
    if (g == Glyph{}) return "glyph " + std::to_string(code) + " looks like the blank";
    // emplace keeps the earlier entry, so the message names the lower code first.
    auto [it, fresh] = seen.emplace(g.rows, code);
    if (!fresh) {
      return "glyphs " + std::to_string(it->second) + " and " + std::to_string(code) + " look the same";
    }
  }
  return {};
}

}  // namespace tq::resgen
