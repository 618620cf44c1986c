// floor_page: the least a page of the game's kind does to show one frame, the
// floor of "navigation to the title screen drawn": a wasm program built with
// the game's settings (Asyncify, its allocator and memory, started by its
// page), loaded by its own small page, that puts one frame of the game's
// client size (880 x 330, black) on a canvas once it runs. No data file, no
// pictures, no sleep; the time of a put does not depend on the pixels' values.
#include <emscripten.h>

#include <cstdint>
#include <vector>

int main() {
  constexpr int kWidth = 880, kHeight = 330;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight, 0xFF000000u);
  EM_ASM(
      {
        const canvas = document.getElementById('screen');
        const image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, $0, $1 * $2 * 4), $1, $2);
        canvas.getContext('2d').putImageData(image, 0, 0);
      },
      pixels.data(), kWidth, kHeight);
  return 0;
}
