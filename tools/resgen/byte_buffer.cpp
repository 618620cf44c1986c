// Byte appends in fixed byte order and the file writer.
#include "byte_buffer.h"

#include <cstdio>
#include <fstream>

namespace tq::resgen {

// Builds file contents in memory by appending to a byte vector. The wider appends end in putU8,
// which keeps the low eight bits, so they shift without masking.
void putU8(Bytes& out, unsigned v) { out.push_back(static_cast<std::uint8_t>(v & 0xFF)); }

void putU16le(Bytes& out, unsigned v) {
  putU8(out, v);
  putU8(out, v >> 8);
}

void putU32le(Bytes& out, std::uint32_t v) {
  putU16le(out, v & 0xFFFF);
  putU16le(out, v >> 16);
}

void putU32be(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) putU8(out, v >> shift);
}

void putText(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

bool writeFile(const std::string& path, const Bytes& data) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  file.close();
  // Tested after close, which flushes buffered bytes; a failed open or write still shows here
  // because stream errors persist.
  if (!file) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace tq::resgen
