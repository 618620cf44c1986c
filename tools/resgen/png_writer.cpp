// PNG encoding: signature, IHDR, one IDAT holding a zlib stream of stored blocks, IEND.
#include "png_writer.h"

#include <algorithm>

#include "checksums.h"

namespace tq::resgen {

namespace {

void putChunk(Bytes& out, const char (&type)[5], const Bytes& data) {
  putU32be(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = out.size();
  putText(out, type);
  out.insert(out.end(), data.begin(), data.end());
  putU32be(out, crc32(std::span(out).subspan(typeAt)));
}

Bytes zlibStored(const Bytes& raw) {
  constexpr std::size_t kMaxBlock = 65535;
  Bytes z;
  putU8(z, 0x78);  // deflate, 32 KiB window
  putU8(z, 0x01);  // no dictionary; makes the header a multiple of 31
  std::size_t pos = 0;
  do {
    const std::size_t len = std::min(kMaxBlock, raw.size() - pos);
    const bool last = pos + len == raw.size();
    putU8(z, last ? 1 : 0);  // BFINAL, block type 00 (stored)
    putU16le(z, static_cast<unsigned>(len));
    putU16le(z, static_cast<unsigned>(~len & 0xFFFF));
    z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + len);
    pos += len;
  } while (pos < raw.size());
  putU32be(z, adler32(raw));
  return z;
}

}  // namespace

Bytes encodePngRgba(int width, int height, const std::vector<std::uint8_t>& rgba) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

  Bytes header;
  putU32be(header, static_cast<std::uint32_t>(width));
  putU32be(header, static_cast<std::uint32_t>(height));
  putU8(header, 8);  // bits per channel
  putU8(header, 6);  // RGBA
  putU8(header, 0);  // deflate
  putU8(header, 0);  // adaptive filtering
  putU8(header, 0);  // not interlaced
  putChunk(out, "IHDR", header);

  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  Bytes raw;
  raw.reserve((rowBytes + 1) * height);
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // filter: none
    const auto row = rgba.begin() + static_cast<std::ptrdiff_t>(y * rowBytes);
    raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
  }
  putChunk(out, "IDAT", zlibStored(raw));
  putChunk(out, "IEND", {});
  return out;
}

}  // namespace tq::resgen
