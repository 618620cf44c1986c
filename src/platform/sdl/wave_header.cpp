/* The checks of a wave file that come before SDL reads it.
 *
 * Implements: WaveHeaderFitsItsFile. SDL allocates each chunk's declared
 *   length before it reads the chunk, so a few bytes that declare 4 GiB would
 *   make it ask for 4 GiB; here every declared length up to the data must fit
 *   in the file that holds it, and the format's rate must be one to play.
 * Limitations: only the chunk headers and the format's channels and rate are
 *   read; what the samples hold is SDL's to judge.
 * Dependencies: none.
 */
#include "platform/sdl/wave_header.h"

#include <cstring>

#include "platform/kit/little_endian.h"

namespace tq::platform {
namespace {

bool Is(const std::uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

}  // namespace

bool WaveHeaderFitsItsFile(const Bytes& file) {
  const std::uint8_t* p = file.data();
  if (file.size() < 12 || !Is(p, "RIFF") || !Is(p + 8, "WAVE")) return false;
  bool format = false;
  // Chunks follow one another, each padded to an even length.
  for (std::size_t at = 12; file.size() - at >= 8;) {
    const std::uint32_t length = Le32(p + at + 4);
    const std::size_t body = at + 8;
    if (length > file.size() - body) return false;
    if (Is(p + at, "fmt ")) {
      if (length < 16) return false;
      const std::uint32_t channels = Le16(p + body + 2), rate = Le32(p + body + 4);
      if (channels == 0 || rate < kMinWaveRate || rate > kMaxWaveRate) return false;
      format = true;
    } else if (Is(p + at, "data")) {
      return format;
    }
    at = body + length + (length & 1);
    if (at > file.size()) return false;
  }
  return false;  // no data chunk
}

}  // namespace tq::platform
