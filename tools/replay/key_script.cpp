// Key files of the replay tool: one held key per line, "VK FROM TO".
#include "replay/key_script.h"

#include <sstream>

namespace tq::replay {

namespace {

// Turns key-file text into a list of held keys, giving up at the first bad line. Each line is
// split at whitespace; the number parser takes a word whole, in base 10 or 16, and refuses it as
// soon as the value passes the caller's limit, so the 64-bit accumulator cannot wrap.
bool ParseNumber(const std::string& word, int base, std::uint64_t limit, std::uint64_t& out) {
  if (word.empty()) return false;
  std::uint64_t v = 0;
  for (char c : word) {
    int d;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      d = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      d = c - 'A' + 10;
    } else {
      return false;
    }
    v = v * base + d;
    if (v > limit) return false;
  }
  out = v;
  return true;
}

}  // namespace

std::optional<std::vector<HeldKey>> ParseKeyScript(std::istream& in, std::string& error) {
  std::vector<HeldKey> keys;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string vk, from, to, extra;
    if (!(words >> vk) || vk[0] == '#') continue;
    std::uint64_t v, f, t;
    // "0x1B" is parsed as "1B" in base 16; a bare "0x" is too short to count as hex and fails as
    // decimal.
    bool hex = vk.size() > 2 && vk[0] == '0' && (vk[1] == 'x' || vk[1] == 'X');
    // The chain stops at the first failure, so v, f and t are all set only when ok is true.
    bool ok = ParseNumber(hex ? vk.substr(2) : vk, hex ? 16 : 10, 255, v) && (words >> from) &&
              (words >> to) && !(words >> extra) && ParseNumber(from, 10, 0xFFFFFFFFu, f) &&
              ParseNumber(to, 10, 0xFFFFFFFFu, t);
    if (!ok) {
      error = "line " + std::to_string(number) + ": expected \"VK FROM TO\"";
      return std::nullopt;
    }
    if (f > t) {
      error = "line " + std::to_string(number) + ": FROM " + from + " is after TO " + to;
      return std::nullopt;
    }
    keys.push_back({static_cast<int>(v), static_cast<std::uint32_t>(f),
                    static_cast<std::uint32_t>(t)});
  }
  return keys;
}

}  // namespace tq::replay
