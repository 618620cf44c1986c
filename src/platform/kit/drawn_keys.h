// The keys drawn on the generated device picture, for the backends' mouse and
// touch: a press on one holds its virtual key, as the keyboard would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tq::platform {

class Files;

struct DrawnKey {
  int x, y, width, height;  // in the window's client pixels, the picture drawn at (0, 0)
  int vk;                   // the Windows virtual-key code it presses
};

struct DrawnKeyboard {
  std::uint64_t pictureHash;  // of the device picture's file the keys are drawn on
  std::span<const DrawnKey> keys;
};

// The virtual key of the drawn key under (x, y); 0 between keys and off them.
inline int DrawnKeyAt(const DrawnKeyboard& keyboard, int x, int y) {
  for (const DrawnKey& k : keyboard.keys) {
    if (x >= k.x && x < k.x + k.width && y >= k.y && y < k.y + k.height) return k.vk;
  }
  return 0;
}

// 64-bit FNV-1a of a file's bytes: the drawn keys hold only on the picture
// they were drawn on, not on a skin of the user's own.
inline std::uint64_t PictureHash(const std::uint8_t* data, std::size_t size) {
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (std::size_t i = 0; i < size; ++i) {
    h ^= data[i];
    h *= 0x100000001B3ull;
  }
  return h;
}

// The keys of the device picture that the build generated: the source that
// resgen_skin writes (skin/drawn_keys.cpp), in the tq_platform_drawn_keys library.
const DrawnKeyboard& GeneratedKeyboard();

// Whether the device picture the game reads through `files` is the generated
// one, on which GeneratedKeyboard()'s keys are drawn.
bool ShowsGeneratedKeyboard(Files& files);

}  // namespace tq::platform
