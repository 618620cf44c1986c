// GIF and JPEG files of a memory picture, through giflib and TurboJPEG.
#include "glyph_pictures.h"

#include <gif_lib.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace tq::bench {
namespace {

// giflib's write callback: UserData is the pointer handed to EGifOpen, and a return value other
// than n would count as a failed write.
int AppendBytes(GifFileType* gif, const GifByteType* bytes, int n) {
  auto* out = static_cast<platform::Bytes*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + n);
  return n;
}

// Lets the map go back through giflib's own free function on every return path.
struct MapFree {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

}  // namespace

std::optional<platform::Bytes> EncodeGif(const platform::PixelSurface& picture) {
  const int w = picture.width(), h = picture.height();
  std::vector<std::uint32_t> colours;
  std::vector<GifPixelType> indices;
  indices.reserve(picture.pixels().size());
  for (std::uint32_t c : picture.pixels()) {
    // An index is the colour's order of first appearance; the linear search stays short, as the
    // table holds at most 256 entries.
    auto it = std::find(colours.begin(), colours.end(), c);
    if (it == colours.end()) {
      // Tested before inserting, so 256 colours pass and a 257th ends the encoding; each index
      // therefore fits in one byte.
      if (colours.size() == 256) return std::nullopt;
      it = colours.insert(colours.end(), c);
    }
    indices.push_back(static_cast<GifPixelType>(it - colours.begin()));
  }
  // giflib takes colour tables of 2, 4, ... 256 entries only.
  int tableSize = 2;
  while (tableSize < static_cast<int>(colours.size())) tableSize *= 2;
  std::unique_ptr<ColorMapObject, MapFree> map(GifMakeMapObject(tableSize, nullptr));
  if (!map) return std::nullopt;
  // Five colours give a table of 8: entries 5 to 7 are padded with black, and no pixel refers to
  // them.
  for (int i = 0; i < tableSize; ++i) {
    const std::uint32_t c = i < static_cast<int>(colours.size()) ? colours[i] : 0;
    map->Colors[i] = {static_cast<GifByteType>(c >> 16), static_cast<GifByteType>(c >> 8),
                      static_cast<GifByteType>(c)};
  }

  platform::Bytes out;
  int error = 0;
  // giflib keeps the address of `out` and appends through it, so `out` must stay in place until
  // EGifCloseFile.
  GifFileType* gif = EGifOpen(&out, AppendBytes, &error);
  if (!gif) return std::nullopt;
  // The map goes in as the global table; the image's null map makes it use that one.
  bool ok = EGifPutScreenDesc(gif, w, h, 8, 0, map.get()) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < h; ++y) {
    ok = EGifPutLine(gif, indices.data() + static_cast<std::size_t>(y) * w, w) == GIF_OK;
  }
  // Closing writes the trailer and frees the writer whatever happened before.
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  // Drops whatever part of the file was already written.
  if (!ok) return std::nullopt;
  return out;
}

std::optional<platform::Bytes> EncodeJpeg(const platform::PixelSurface& picture) {
  const int w = picture.width(), h = picture.height();
  // Rows are packed without padding, which is what the pitch of 0 below means: w * 3 bytes a row.
  std::vector<unsigned char> rgb;
  rgb.reserve(picture.pixels().size() * 3);
  for (std::uint32_t c : picture.pixels()) {
    rgb.push_back(static_cast<unsigned char>(c >> 16));
    rgb.push_back(static_cast<unsigned char>(c >> 8));
    rgb.push_back(static_cast<unsigned char>(c));
  }
  tjhandle handle = tjInitCompress();
  if (!handle) return std::nullopt;
  // Starting from null makes TurboJPEG allocate the buffer itself, hence tjFree below.
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  const bool ok =
      tjCompress2(handle, rgb.data(), w, 0, h, TJPF_RGB, &jpeg, &size, TJSAMP_444, 90, 0) == 0;
  std::optional<platform::Bytes> out;
  // Copied out before the buffer is freed; after a failure `out` stays empty and the cleanup still
  // runs.
  if (ok) out = platform::Bytes(jpeg, jpeg + size);
  tjFree(jpeg);
  tjDestroy(handle);
  return out;
}

}  // namespace tq::bench
