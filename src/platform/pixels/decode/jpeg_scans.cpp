// Counting a JPEG file's scans from its markers, before any of it is decoded.
#include "platform/pixels/decode/jpeg_scans.h"

namespace tq::platform {

JpegScans CountJpegScans(const Bytes& b) {
  JpegScans found;
  const std::size_t n = b.size();
  if (n < 2 || b[0] != 0xFF || b[1] != 0xD8) return found;
  std::size_t at = 2;
  for (;;) {
    // The next marker: anything else between segments is damage that the
    // decoder itself judges; fill bytes (0xFF) may come before the code.
    while (at < n && b[at] != 0xFF) ++at;
    while (at < n && b[at] == 0xFF) ++at;
    if (at >= n) return found;
    const std::uint8_t code = b[at++];
    if (code == 0xD9) {
      found.ended = true;
      return found;
    }
    if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) continue;  // no length
    if (at + 2 > n) return found;
    const std::size_t length = (std::size_t{b[at]} << 8) | b[at + 1];
    if (length < 2) return found;
    at += length;
    if (code != 0xDA) continue;
    if (++found.scans > kMaxJpegScans) return found;
    // The scan's coded data runs to the first 0xFF that is neither a stuffed
    // zero nor a restart marker.
    while (at + 1 < n && !(b[at] == 0xFF && b[at + 1] != 0x00 &&
                           !(b[at + 1] >= 0xD0 && b[at + 1] <= 0xD7))) {
      ++at;
    }
    if (at + 1 >= n) return found;
  }
}

}  // namespace tq::platform
