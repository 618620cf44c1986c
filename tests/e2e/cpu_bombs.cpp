// cpu_bombs: writes pictures that are small and legal, or damaged only at
// their very end, but cost much time to decode, for the start-up check with
// every glyph replaced by one. Each of the COUNT files of a kind differs from
// the others (a colour of its palette, or a comment, holds its number), so
// that nothing remembered of one refused file spares the decoding of the next.
//
// Usage: cpu_bombs KIND FOLDER COUNT   (FOLDER/0 to FOLDER/COUNT-1)
//   gif          a 45 KB GIF whose one image really holds 16384 x 4096 pixels
//                (one colour, so that LZW packs it tight);
//   jpeg         a progressive greyscale JPEG of 4096 x 4096 in 499 scans, some
//                180 KB, with its end mark cut off;
//   gif-cut      a 30 KB GIF of 16384 x 4096 whose code table never starts
//                again (each code a run of up to 4,094 pixels once it is
//                full), its last bytes cut off;
//   jpeg-32      a progressive JPEG of 16384 x 4096 in exactly 32 scans, the
//                most a picture may have, whose last scan's data is cut short
//                before its end mark;
//   jpeg-cut     a baseline JPEG of 16384 x 4096 whose data is cut short by 2
//                bytes before its end mark;
//   rle-noend    an RLE8 bitmap of 16384 x 4096 whose runs cover every pixel,
//                without its end mark.
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "progressive_jpeg_writer.h"

// After <cstdio>: libjpeg's header needs FILE.
#include <jpeglib.h>

namespace {

using Bytes = tq::platform::Bytes;
constexpr int kW = 16384, kH = 4096;

// A picture and how to make the n-th of its copies different from the others.
struct Bomb {
  Bytes bytes;
  std::function<void(Bytes&, int)> mark;
};

void PutLe16(Bytes& b, std::size_t at, unsigned v) {
  b[at] = static_cast<std::uint8_t>(v), b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void PutLe32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The second colour of a GIF's global table (right after its 13-byte header).
void MarkGifColour(Bytes& b, int n) {
  b[16] = static_cast<std::uint8_t>(n), b[17] = static_cast<std::uint8_t>(n >> 8), b[18] = 0x80;
}

// A comment after a JPEG's start mark, whose last three bytes hold the number.
constexpr char kComment[] = "tq316 cpu bomb 000";
Bytes WithComment(const Bytes& jpeg) {
  const std::size_t length = sizeof kComment - 1 + 2;
  Bytes out(jpeg.begin(), jpeg.begin() + 2);
  out.insert(out.end(), {0xFF, 0xFE, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)});
  out.insert(out.end(), kComment, kComment + sizeof kComment - 1);
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}
void MarkJpegComment(Bytes& b, int n) {
  const std::size_t last = 6 + sizeof kComment - 2;
  for (int i = 0; i < 3; ++i, n /= 10) b[last - i] = static_cast<std::uint8_t>('0' + n % 10);
}

Bytes LegalGif() {
  const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/cpu_bombs_" +
                           std::to_string(::getpid()) + ".gif";
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (gif == nullptr) return {};
  GifColorType colours[2] = {{0, 0, 0}, {255, 255, 255}};
  ColorMapObject* map = GifMakeMapObject(2, colours);
  bool ok = map != nullptr && EGifPutScreenDesc(gif, kW, kH, 1, 0, map) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, kW, kH, false, nullptr) == GIF_OK;
  std::vector<GifPixelType> row(kW, 0);
  for (int y = 0; ok && y < kH; ++y) ok = EGifPutLine(gif, row.data(), kW) == GIF_OK;
  GifFreeMapObject(map);
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  std::ifstream in(path, std::ios::binary);
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  return ok ? bytes : Bytes();
}

// LZW of one colour over the whole screen, with 2-bit codes to start (clear
// 4, end 5, the table from 6), never cleared: the k-th code stands for a run
// of k pixels until the table is full at 4,096 entries, then each code for the
// longest run in it.
Bytes CodeTableThatNeverResets() {
  Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
  out.resize(13);
  PutLe16(out, 6, kW), PutLe16(out, 8, kH);
  out[10] = 0x80;  // a global table of two colours
  out.insert(out.end(), {0, 0, 0, 255, 255, 255});
  out.insert(out.end(), {0x2C, 0, 0, 0, 0});
  out.resize(out.size() + 5);
  PutLe16(out, out.size() - 5, kW), PutLe16(out, out.size() - 3, kH);
  out.back() = 0;
  out.push_back(2);  // the LZW minimum code size
  Bytes data;
  std::uint32_t bits = 0;
  int held = 0;
  const auto put = [&](unsigned code, int size) {
    bits |= code << held;
    held += size;
    while (held >= 8) {
      data.push_back(static_cast<std::uint8_t>(bits));
      bits >>= 8, held -= 8;
    }
  };
  int size = 3, next = 6;
  put(4, size);  // clear, once
  // The table: entry 6 + i is a run of i + 2 pixels; code 0 is one pixel.
  long long left = static_cast<long long>(kW) * kH;
  int run = 1;  // the run the next code stands for (code 0, then 6, 7, ...)
  while (left > 0) {
    const int longest = next - 6 + 1;  // the longest run in the table so far
    const int take = static_cast<int>(std::min<long long>(left, std::min(run, longest)));
    put(take == 1 ? 0 : static_cast<unsigned>(6 + take - 2), size);
    left -= take;
    if (next < 4096) {
      ++next;  // the run just coded plus one more pixel
      // The decoder adds each entry a code later: its table reaches 2^size,
      // and its codes grow, one code after ours does.
      if (next - 1 == (1 << size) && size < 12) ++size;
    }
    run = take + 1;
  }
  put(5, size);
  if (held > 0) data.push_back(static_cast<std::uint8_t>(bits));
  for (std::size_t at = 0; at < data.size(); at += 255) {
    const std::size_t n = std::min<std::size_t>(255, data.size() - at);
    out.push_back(static_cast<std::uint8_t>(n));
    out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
               data.begin() + static_cast<std::ptrdiff_t>(at + n));
  }
  out.insert(out.end(), {0, 0x3B});
  // Cut: the end of the data, its end code and the trailer.
  if (std::getenv("TQ_CPU_BOMBS_WHOLE") == nullptr) out.resize(out.size() - 8);
  return out;
}

// Large and mostly smooth grey, with a speck here and there.
std::vector<std::uint8_t> SmoothGrey(int w, int h) {
  std::vector<std::uint8_t> grey(std::size_t(w) * h);
  std::uint32_t x = 12345;
  for (int y = 0; y < h; ++y) {
    for (int c = 0; c < w; ++c) {
      x = x * 1103515245u + 12345u;
      const int speck = (x >> 24) == 0 && (x >> 8 & 127) == 0 ? static_cast<int>(x >> 16 & 63) : 0;
      grey[std::size_t(y) * w + c] = static_cast<std::uint8_t>(96 + (c + y) / 128 % 64 + speck);
    }
  }
  return grey;
}

Bytes BaselineJpeg(int w, int h, const std::vector<std::uint8_t>& grey) {
  jpeg_compress_struct c{};
  jpeg_error_mgr errors{};
  c.err = jpeg_std_error(&errors);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = w, c.image_height = h;
  c.input_components = 1, c.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 90, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(grey.data() + std::size_t(c.next_scanline) * w);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  Bytes jpeg(out, out + size);
  std::free(out);
  return jpeg;
}

// `cut` bytes of the data taken out just before the end mark, which stays.
Bytes CutBeforeTheEnd(Bytes jpeg, std::size_t cut) {
  jpeg.erase(jpeg.end() - 2 - static_cast<std::ptrdiff_t>(cut), jpeg.end() - 2);
  return jpeg;
}

Bytes RleWithoutEndMark() {
  Bytes runs;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; x += 255) runs.insert(runs.end(), {static_cast<std::uint8_t>(std::min(255, kW - x)), 1});
    runs.insert(runs.end(), {0, 0});
  }
  Bytes bmp(14 + 40 + 8);
  bmp[0] = 'B', bmp[1] = 'M';
  PutLe32(bmp, 2, static_cast<std::uint32_t>(bmp.size() + runs.size()));
  PutLe32(bmp, 10, static_cast<std::uint32_t>(bmp.size()));
  PutLe32(bmp, 14, 40);
  PutLe32(bmp, 18, kW), PutLe32(bmp, 22, kH);
  PutLe16(bmp, 26, 1), PutLe16(bmp, 28, 8);
  PutLe32(bmp, 30, 1);  // BI_RLE8
  PutLe32(bmp, 34, static_cast<std::uint32_t>(runs.size()));
  PutLe32(bmp, 46, 2);  // two colours
  const std::uint8_t palette[8] = {0, 0, 0, 0, 255, 255, 255, 0};
  std::memcpy(bmp.data() + 54, palette, sizeof palette);
  bmp.insert(bmp.end(), runs.begin(), runs.end());
  return bmp;
}
void MarkBmpColour(Bytes& b, int n) { b[58] = static_cast<std::uint8_t>(n), b[59] = static_cast<std::uint8_t>(n >> 8); }

bool MakeBomb(const std::string& kind, Bomb& bomb) {
  if (kind == "gif") {
    bomb = {LegalGif(), MarkGifColour};
  } else if (kind == "gif-cut") {
    bomb = {CodeTableThatNeverResets(), MarkGifColour};
  } else if (kind == "jpeg") {
    Bytes jpeg = tq::test::WriteProgressiveJpeg(4096, 4096, SmoothGrey(4096, 4096), 499);
    jpeg.resize(jpeg.size() - 2);  // no end mark
    bomb = {WithComment(jpeg), MarkJpegComment};
  } else if (kind == "jpeg-32") {
    bomb = {WithComment(CutBeforeTheEnd(tq::test::WriteProgressiveJpeg(kW, kH, SmoothGrey(kW, kH), 32), 2)),
            MarkJpegComment};
  } else if (kind == "jpeg-cut") {
    bomb = {WithComment(CutBeforeTheEnd(BaselineJpeg(kW, kH, SmoothGrey(kW, kH)), 2)), MarkJpegComment};
  } else if (kind == "rle-noend") {
    bomb = {RleWithoutEndMark(), MarkBmpColour};
  } else {
    return false;
  }
  return !bomb.bytes.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Bomb bomb;
  const int count = argc == 4 ? std::atoi(argv[3]) : 0;
  if (count <= 0 || count > 1000 || !MakeBomb(argv[1], bomb)) {
    std::cerr << "usage: cpu_bombs gif|jpeg|gif-cut|jpeg-32|jpeg-cut|rle-noend FOLDER COUNT\n";
    return 2;
  }
  for (int n = 0; n < count; ++n) {
    Bytes copy = bomb.bytes;
    bomb.mark(copy, n);
    std::ofstream out(std::string(argv[2]) + "/" + std::to_string(n), std::ios::binary);
    out.write(reinterpret_cast<const char*>(copy.data()), static_cast<std::streamsize>(copy.size()));
    if (!out) return 1;
  }
  return 0;
}
