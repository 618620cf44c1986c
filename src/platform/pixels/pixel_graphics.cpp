// Graphics over memory pixel surfaces, with our own picture decoders.
#include "platform/own_surface.h"
#include "platform/pixels/pixel_graphics.h"

#include <algorithm>

#include "platform/pixels/decode/picture_decoders.h"

namespace tq::platform {

std::unique_ptr<Surface> PixelGraphics::createSurface(int w, int h) {
  return std::make_unique<PixelSurface>(std::max(w, 0), std::max(h, 0));
}

void PixelGraphics::fillBlack(Surface& s) {
  auto& px = OwnSurface<PixelSurface>(s).pixels();
  std::fill(px.begin(), px.end(), 0u);
}

bool PixelGraphics::copy(const Surface& src, Rect from, Surface& to, int dx, int dy) {
  return CopyPixels(OwnSurface<PixelSurface>(src), from, OwnSurface<PixelSurface>(to),
                    dx, dy);
}

std::unique_ptr<Surface> PixelGraphics::decodePicture(PictureKind kind, const std::string&,
                                                      const Bytes& bytes) {
  switch (kind) {
    case PictureKind::Bmp: return DecodeBmp(bytes);
    case PictureKind::Gif: return DecodeGif(bytes);
    case PictureKind::Jpeg: return DecodeJpeg(bytes);
    default: return nullptr;
  }
}

}  // namespace tq::platform
