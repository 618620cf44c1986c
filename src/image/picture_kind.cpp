// Recognising a picture file's kind by its first bytes, never by its name.
#include "image/picture_kind.h"

#include <algorithm>
#include <array>

namespace tq {

PictureKind DetectPictureKind(const platform::Bytes& file) {
  auto startsWith = [&](std::initializer_list<std::uint8_t> sig) {
    return file.size() >= sig.size() && std::equal(sig.begin(), sig.end(), file.begin());
  };
  if (startsWith({0x42, 0x4D})) return PictureKind::Bmp;
  if (startsWith({0x47, 0x49, 0x46})) return PictureKind::Gif;
  if (startsWith({0xFF, 0xD8})) return PictureKind::Jpeg;
  return PictureKind::None;
}

}  // namespace tq
