// GIF files for the tests: screen, tables, control extension, one image.
#include "gif_writer.h"

#include <algorithm>
#include <bit>

namespace tq::test {
namespace {

using platform::Bytes;

// Builds a GIF in a byte vector in one forward pass: screen descriptor, global colours, optional
// transparency extension, image descriptor, local colours, then the coded pixels. WriteGif appends
// straight to the output through PutWord and PutTable, while CodeWriter gathers all the codes
// first, because its sub-blocks can be cut only from finished bytes. RowsInFileOrder decides only
// the order in which rows are coded; the form's indices stay top to bottom.
void PutWord(Bytes& b, int v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}

// The size field of a colour table's flags: 2^(n+1) entries.
int TableSizeField(std::size_t entries) {
  // 2 entries give 0, 4 give 1 and 256 give 7. The callers rule out an empty table, for which
  // entries - 1 would wrap. PutTable adds no padding, so the count must be a power of two to match
  // this field.
  return std::max(1, static_cast<int>(std::bit_width(entries - 1))) - 1;
}

void PutTable(Bytes& b, const std::vector<std::uint32_t>& colours) {
  for (std::uint32_t c : colours) {
    b.push_back((c >> 16) & 0xFF);
    b.push_back((c >> 8) & 0xFF);
    b.push_back(c & 0xFF);
  }
}

// LSB-first codes of a fixed width, cut into sub-blocks of up to 255 bytes.
class CodeWriter {
 public:
  explicit CodeWriter(int width) : width_(width) {}
  void put(unsigned code) {
    // Fewer than 8 bits are left over from the previous call, so the new code lands just above
    // them. With width 3, the codes 4, 1, 5 add up to 0x14C: byte 0x4C goes out and one bit stays.
    acc_ |= static_cast<std::uint64_t>(code) << nbits_;
    nbits_ += width_;
    while (nbits_ >= 8) {
      bytes_.push_back(acc_ & 0xFF);
      acc_ >>= 8;
      nbits_ -= 8;
    }
  }
  void finishInto(Bytes& b) {
    // The last partial byte is filled up with zero bits.
    if (nbits_ > 0) bytes_.push_back(acc_ & 0xFF);
    for (std::size_t at = 0; at < bytes_.size(); at += 255) {
      const std::size_t n = std::min<std::size_t>(255, bytes_.size() - at);
      b.push_back(static_cast<std::uint8_t>(n));
      b.insert(b.end(), bytes_.begin() + at, bytes_.begin() + at + n);
    }
    // A zero length ends the chain of sub-blocks, even when no data came before it.
    b.push_back(0);
  }

 private:
  int width_;
  std::uint64_t acc_ = 0;
  int nbits_ = 0;
  Bytes bytes_;
};

std::vector<int> RowsInFileOrder(int height, bool interlaced) {
  std::vector<int> rows;
  if (!interlaced) {
    for (int y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  // Four passes that together visit each row once: a height of 10 gives 0, 8, 4, 2, 6, 1, 3, 5, 7,
  // 9.
  for (int y = 0; y < height; y += 8) rows.push_back(y);
  for (int y = 4; y < height; y += 8) rows.push_back(y);
  for (int y = 2; y < height; y += 4) rows.push_back(y);
  for (int y = 1; y < height; y += 2) rows.push_back(y);
  return rows;
}

}  // namespace

Bytes WriteGif(const GifForm& form) {
  Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
  PutWord(b, form.screenWidth);
  PutWord(b, form.screenHeight);
  const bool global = !form.globalColours.empty();
  b.push_back(global ? 0x80 | 0x70 | TableSizeField(form.globalColours.size()) : 0x70);
  b.push_back(static_cast<std::uint8_t>(form.background));
  b.push_back(0);
  PutTable(b, form.globalColours);

  if (form.transparent >= 0) {
    b.insert(b.end(),
             {0x21, 0xF9, 0x04, 0x01, 0, 0, static_cast<std::uint8_t>(form.transparent), 0});
  }

  b.push_back(0x2C);
  PutWord(b, form.left);
  PutWord(b, form.top);
  // Claimed sizes change the descriptor alone; the pixel loop below still codes width * height
  // indices, so header and data can disagree on purpose.
  PutWord(b, form.claimedWidth != 0 ? form.claimedWidth : form.width);
  PutWord(b, form.claimedHeight != 0 ? form.claimedHeight : form.height);
  const bool local = !form.localColours.empty();
  b.push_back((local ? 0x80 | TableSizeField(form.localColours.size()) : 0) |
              (form.interlaced ? 0x40 : 0));
  PutTable(b, form.localColours);

  const std::size_t entries = local ? form.localColours.size() : form.globalColours.size();
  int codeSize = form.minCodeSize;
  // A table of 2 colours would give 1, which is raised to 2; 256 colours give 8.
  if (codeSize == 0) codeSize = entries == 0 ? 2 : std::max(2, TableSizeField(entries) + 1);
  b.push_back(static_cast<std::uint8_t>(codeSize));
  // Literal codes only: a clear code before the table would grow past the
  // first code width keeps every code at codeSize + 1 bits.
  const unsigned clear = 1u << codeSize;
  // With codeSize 2, clear is 4 and two literals follow each clear. A decoder adds its first
  // entry, 6, at the second literal; a third would add 7 and widen the next code to 4 bits.
  const unsigned literalsPerClear = clear - 2;
  CodeWriter codes(codeSize + 1);
  codes.put(clear);
  unsigned sinceClear = 0;
  for (int y : RowsInFileOrder(form.height, form.interlaced)) {
    for (int x = 0; x < form.width; ++x) {
      if (sinceClear == literalsPerClear) {
        codes.put(clear);
        sinceClear = 0;
      }
      // Indices must be below clear, or they would read as control codes.
      codes.put(form.indices[static_cast<std::size_t>(y) * form.width + x]);
      ++sinceClear;
    }
  }
  codes.put(clear + 1);  // end of information
  codes.finishInto(b);
  b.push_back(0x3B);
  return b;
}

}  // namespace tq::test
