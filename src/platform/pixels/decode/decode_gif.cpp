// GIF pictures through giflib: the first image on its logical screen.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "platform/pixels/decode/codec_libraries.h"
#include "platform/pixels/decode/picture_decoders.h"

namespace tq::platform {
namespace {

struct Source {
  const Bytes& bytes;
  std::size_t at = 0;
};

int ReadBytes(GifFileType* gif, GifByteType* to, int len) {
  auto* src = static_cast<Source*>(gif->UserData);
  const std::size_t n = std::min<std::size_t>(len < 0 ? 0 : len, src->bytes.size() - src->at);
  if (n > 0) std::memcpy(to, src->bytes.data() + src->at, n);
  src->at += n;
  return static_cast<int>(n);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    TheGifLibrary()->closeFile(gif, &error);  // there, as it opened the file
  }
};
using GifPtr = std::unique_ptr<GifFileType, GifCloser>;

bool SaneSize(long long w, long long h) {
  return w > 0 && h > 0 && w <= kMaxPictureSide && h <= kMaxPictureSide &&
         w * h <= kMaxPicturePixels;
}

std::uint32_t Colour(const ColorMapObject* map, int index) {
  if (map == nullptr || index < 0 || index >= map->ColorCount) return 0;
  const GifColorType& c = map->Colors[index];
  return (c.Red << 16) | (c.Green << 8) | c.Blue;
}

// Interlaced rows arrive in four passes: every 8th row from 0, every 8th from 4,
// every 4th from 2, every 2nd from 1. This walks them in arrival order.
class RowOrder {
 public:
  RowOrder(int height, bool interlaced) : height_(height), interlaced_(interlaced) {}
  int next() {
    const int row = row_;
    if (!interlaced_) {
      ++row_;
      return row;
    }
    static constexpr int kStart[4] = {0, 4, 2, 1};
    static constexpr int kStep[4] = {8, 8, 4, 2};
    row_ += kStep[pass_];
    while (row_ >= height_ && pass_ < 3) row_ = kStart[++pass_];
    return row;
  }

 private:
  int height_;
  bool interlaced_;
  int pass_ = 0;
  int row_ = 0;
};

// Reads the first image's rows onto the screen surface, clipped to it; with no
// surface, only reads them, to see that they are all there.
bool ReadImage(GifFileType* gif, int transparent, std::uint32_t background, PixelSurface* s) {
  const GifImageDesc& d = gif->Image;
  const ColorMapObject* map = d.ColorMap != nullptr ? d.ColorMap : gif->SColorMap;
  std::vector<GifPixelType> line(static_cast<std::size_t>(d.Width));
  RowOrder order(d.Height, d.Interlace);
  for (int i = 0; i < d.Height; ++i) {
    if (TheGifLibrary()->getLine(gif, line.data(), d.Width) == GIF_ERROR) return false;
    CountDecodedRows(1);
    const long long y = static_cast<long long>(d.Top) + order.next();
    if (s == nullptr || y >= s->height()) continue;
    std::uint32_t* dst = s->row(static_cast<int>(y));
    const int end = static_cast<int>(
        std::min(static_cast<long long>(s->width()), static_cast<long long>(d.Left) + d.Width));
    for (int x = d.Left; x < end; ++x) {
      const int index = line[x - d.Left];
      dst[x] = index == transparent ? background : Colour(map, index);
    }
  }
  return true;
}

// The file opened and read up to the data of its first image, with the
// transparent index its graphic control gives; null when it is damaged or
// either size is out of bounds.
GifPtr OpenFirstImage(Source& src, int& transparent) {
  const GifLibrary* lib = TheGifLibrary();
  if (lib == nullptr) return nullptr;
  int error = 0;
  GifPtr gif(lib->open(&src, ReadBytes, &error));
  if (!gif || !SaneSize(gif->SWidth, gif->SHeight)) return nullptr;
  transparent = NO_TRANSPARENT_COLOR;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (lib->getRecordType(gif.get(), &type) == GIF_ERROR) return nullptr;
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (lib->getExtension(gif.get(), &code, &block) == GIF_ERROR) return nullptr;
      GraphicsControlBlock gcb;
      if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr &&
          lib->extensionToGcb(block[0], block + 1, &gcb) == GIF_OK) {
        transparent = gcb.TransparentColor;
      }
      while (block != nullptr) {
        if (lib->getExtensionNext(gif.get(), &block) == GIF_ERROR) return nullptr;
      }
    } else if (type == IMAGE_DESC_RECORD_TYPE) {
      if (lib->getImageDesc(gif.get()) == GIF_ERROR) return nullptr;
      const GifImageDesc& d = gif->Image;
      if (!SaneSize(d.Width, d.Height) || d.Left < 0 || d.Top < 0) return nullptr;
      return gif;
    } else {  // the trailer, or garbage, before any image
      return nullptr;
    }
  }
}

// The part of the screen that the image covers.
long long CoveredPixels(const GifFileType& gif) {
  const GifImageDesc& d = gif.Image;
  const long long w = std::min<long long>(gif.SWidth, static_cast<long long>(d.Left) + d.Width) - d.Left;
  const long long h = std::min<long long>(gif.SHeight, static_cast<long long>(d.Top) + d.Height) - d.Top;
  return std::max(w, 0LL) * std::max(h, 0LL);
}

}  // namespace

// Works record by record rather than slurping the whole file, so that only the
// first image is read and nothing is allocated before its size has been
// checked, and the budget is asked before any row is decoded (for the memory
// and the work; the work of a picture refused once read stays spent). A screen larger than the free canvas is allocated only when it is
// no larger than the image by more than the free canvas, and only after a first
// reading of the image has shown that the file holds all of it.
std::unique_ptr<PixelSurface> DecodeGif(const Bytes& bytes, PictureBudget& budget,
                                        PictureRefusal* why) {
  if (why != nullptr) *why = PictureRefusal::Damaged;
  int transparent = NO_TRANSPARENT_COLOR;
  Source first{bytes};
  GifPtr gif = OpenFirstImage(first, transparent);
  if (!gif) return nullptr;
  const long long screen = static_cast<long long>(gif->SWidth) * gif->SHeight;
  if (screen > CoveredPixels(*gif) + kFreeCanvasPixels) return nullptr;
  // The budget is asked before any row is decoded, so that a picture it has
  // no room for costs no time either.
  BudgetShare share = BudgetShare::Take(budget, static_cast<std::uint64_t>(screen) * 4);
  if (!share) return NoRoom(why);
  // And the work: a pass over the screen, two beyond the free canvas.
  const bool twice = screen > kFreeCanvasPixels;
  DecodingWork work = DecodingWork::Take(budget, static_cast<std::uint64_t>(screen) * (twice ? 2 : 1));
  if (!work) return NoRoom(why);
  Source second{bytes};
  if (twice) {
    if (!ReadImage(gif.get(), transparent, 0, nullptr)) return nullptr;
    gif = OpenFirstImage(second, transparent);
    if (!gif) return nullptr;
  }
  std::unique_ptr<PixelSurface> surface =
      NewPicture(gif->SWidth, gif->SHeight, std::move(share), PictureStart::ToBeWritten);  // filled next
  if (!surface) return NoRoom(why);
  const std::uint32_t background = Colour(gif->SColorMap, gif->SBackGroundColor);
  std::fill(surface->pixels().begin(), surface->pixels().end(), background);
  if (!ReadImage(gif.get(), transparent, background, surface.get())) return nullptr;
  work.giveBack();
  return surface;
}

}  // namespace tq::platform
