// cpu_bombs: writes pictures that are small and legal but cost much time to
// decode, for the start-up check with every glyph replaced by one.
//
// Usage: cpu_bombs gif|jpeg FILE
//   gif   a 45 KB GIF whose one image really holds 16384 x 4096 pixels (one
//         colour, so that LZW packs it tight);
//   jpeg  a progressive greyscale JPEG of 4096 x 4096 in 499 scans, some 180 KB,
//         with its end mark cut off.
#include <gif_lib.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "progressive_jpeg_writer.h"

namespace {

int WriteGifBomb(const std::string& path) {
  constexpr int kW = 16384, kH = 4096;
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (gif == nullptr) return 1;
  GifColorType colours[2] = {{0, 0, 0}, {255, 255, 255}};
  ColorMapObject* map = GifMakeMapObject(2, colours);
  bool ok = map != nullptr && EGifPutScreenDesc(gif, kW, kH, 1, 0, map) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, kW, kH, false, nullptr) == GIF_OK;
  std::vector<GifPixelType> row(kW, 0);
  for (int y = 0; ok && y < kH; ++y) ok = EGifPutLine(gif, row.data(), kW) == GIF_OK;
  GifFreeMapObject(map);
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  return ok ? 0 : 1;
}

int WriteJpegBomb(const std::string& path) {
  // Large and mostly smooth: every scan is a pass over 262,144 blocks, most of
  // them coded in a few bits.
  constexpr int kW = 4096, kH = 4096;
  std::vector<std::uint8_t> grey(std::size_t(kW) * kH);
  std::uint32_t x = 12345;
  for (int y = 0; y < kH; ++y) {
    for (int c = 0; c < kW; ++c) {
      x = x * 1103515245u + 12345u;
      const int speck = (x >> 24) == 0 && (x >> 8 & 127) == 0 ? static_cast<int>(x >> 16 & 63) : 0;
      grey[std::size_t(y) * kW + c] = static_cast<std::uint8_t>(96 + (c + y) / 128 + speck);
    }
  }
  tq::platform::Bytes jpeg = tq::test::WriteProgressiveJpeg(kW, kH, grey, 499);
  jpeg.resize(jpeg.size() - 2);  // no end mark
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
  return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string kind = argc == 3 ? argv[1] : "";
  if (kind == "gif") return WriteGifBomb(argv[2]);
  if (kind == "jpeg") return WriteJpegBomb(argv[2]);
  std::cerr << "usage: cpu_bombs gif|jpeg FILE\n";
  return 2;
}
