// Room codes, resume tokens and shuffle numbers, each from getrandom.
#include "room/secure_random.h"

#include <sys/random.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace tq::room {

namespace {

// Fills `out` from the kernel's pool. getrandom blocks only until the pool is
// first seeded at boot; it may return fewer bytes than asked or be interrupted.
// A server that cannot get secure randomness must not deal, so any other
// failure stops the process.
void Fill(void* out, std::size_t size) {
  auto* bytes = static_cast<unsigned char*>(out);
  while (size > 0) {
    const ssize_t got = getrandom(bytes, size, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      std::abort();
    }
    bytes += got;
    size -= static_cast<std::size_t>(got);
  }
}

std::uint64_t Bits64() {
  std::uint64_t v = 0;
  Fill(&v, sizeof v);
  return v;
}

}  // namespace

std::string NewRoomCode(char nodeLetter) {
  std::string code(1, nodeLetter);
  // The alphabet has 32 characters: 5 bits each, with no bias.
  std::uint64_t bits = Bits64();
  for (std::size_t i = 0; i < kCodeRandomChars; ++i) {
    code += kCodeAlphabet[bits & 31];
    bits >>= 5;
  }
  return code;
}

std::string NewResumeToken() {
  unsigned char raw[16];
  Fill(raw, sizeof raw);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  token.reserve(32);
  for (unsigned char b : raw) {
    token += kHex[b >> 4];
    token += kHex[b & 15];
  }
  return token;
}

double SecureUnit() { return static_cast<double>(Bits64() >> 11) * 0x1p-53; }

}  // namespace tq::room
