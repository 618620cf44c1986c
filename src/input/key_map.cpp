// The KeyMap: the characters of each virtual key, plain, shifted, caps, caps + shifted.
#include "input/key_map.h"

namespace tq {

namespace {

// Fills one row for a key that ignores caps lock: columns 0 and 2 get the plain character, columns
// 1 and 3 the shifted one.
void Row(KeyMap& map, int vk, std::uint8_t plain, std::uint8_t shifted) {
  map[vk] = {plain, shifted, plain, shifted};  // caps changes letters only
}

}  // namespace

void FillKeyMap(KeyMap& map) {
  // Clearing first also keeps row 0 at zero, the row readKey looks up when scanKeys finds no key,
  // so it yields code 0.
  for (auto& row : map) row = {0, 0, 0, 0};
  Row(map, 0x08, 8, 8);
  Row(map, 0x0D, 13, 13);
  Row(map, 0x20, 32, 32);
  Row(map, 0x30, '0', '0');
  static const char kShiftedDigits[] = "!\"#$%&'()";
  for (int d = 1; d <= 9; ++d) {
    Row(map, 0x30 + d, static_cast<std::uint8_t>('0' + d),
        static_cast<std::uint8_t>(kShiftedDigits[d - 1]));
  }
  // Letters are capitals without caps lock and small with shift; caps lock swaps the two. For 0x41
  // the row is A, a, a, A.
  for (int vk = 0x41; vk <= 0x5A; ++vk) {
    std::uint8_t capital = static_cast<std::uint8_t>(vk);
    std::uint8_t small = static_cast<std::uint8_t>(vk + 32);
    map[vk] = {capital, small, small, capital};
  }
  Row(map, 0x6A, '*', '*');
  Row(map, 0x6B, '+', '+');
  Row(map, 0x6D, '-', '-');
  Row(map, 0x6E, '.', '.');
  Row(map, 0x6F, '/', '/');
  Row(map, 0xBA, ':', '*');
  Row(map, 0xBB, ';', '+');
  Row(map, 0xBC, ',', '<');
  Row(map, 0xBD, '-', '=');
  Row(map, 0xBE, '.', '>');
  Row(map, 0xBF, '/', '?');
  Row(map, 0xC0, '@', '`');
  Row(map, 0xDB, '[', '{');
  Row(map, 0xDC, '\\', '|');
  Row(map, 0xDD, ']', '}');
  Row(map, 0xDE, '^', '~');
}

}  // namespace tq
