// PNG encoding: signature, IHDR, one IDAT of zlib-compressed rows, IEND.
#include "png_writer.h"

#include <zlib.h>

#include <stdexcept>

namespace tq::resgen {

namespace {

void putChunk(Bytes& out, const char (&type)[5], const Bytes& data) {
  putU32be(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = out.size();
  putText(out, type);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
  putU32be(out, static_cast<std::uint32_t>(crc));
}

Bytes deflated(const Bytes& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes z(size);
  if (compress2(z.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK) {
    throw std::runtime_error("zlib could not compress the picture");
  }
  z.resize(size);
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

  // Filter "up" on every row but the first: the generated pictures are made of
  // flat areas, so most rows become runs of zeros that deflate well.
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  Bytes raw;
  raw.reserve((rowBytes + 1) * height);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(y) * rowBytes;
    const std::uint8_t* above = y == 0 ? nullptr : row - rowBytes;
    raw.push_back(above == nullptr ? 0 : 2);
    for (std::size_t i = 0; i < rowBytes; ++i) {
      raw.push_back(static_cast<std::uint8_t>(above == nullptr ? row[i] : row[i] - above[i]));
    }
  }
  putChunk(out, "IDAT", deflated(raw));
  putChunk(out, "IEND", {});
  return out;
}

}  // namespace tq::resgen
