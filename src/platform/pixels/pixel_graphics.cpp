// Graphics over memory pixel surfaces, with our own picture decoders; 8-bit
// bitmaps are kept as their indices (indexed_surface.h).
#include "platform/pixels/pixel_graphics.h"

#include <algorithm>
#include <utility>

#include "platform/kit/own_surface.h"
#include "platform/pixels/refused_pictures.h"

namespace tq::platform {

// Black, from zeroed pages.
std::unique_ptr<Surface> PixelGraphics::createSurface(int w, int h) {
  return std::make_unique<PixelSurface>(PixelSurface::Black(std::max(w, 0), std::max(h, 0)));
}

void PixelGraphics::fillBlack(Surface& s) {
  auto& surface = OwnSurface<PixelSurface>(s);
  // A new surface is black already; writing its zeroes again would touch
  // every page of it (the BackBuffer is screen-sized).
  if (surface.untouched()) return;
  std::span<std::uint32_t> px = surface.pixels();
  std::fill(px.begin(), px.end(), 0u);
}

bool PixelGraphics::copy(const Surface& src, Rect from, Surface& to, int dx, int dy) {
  if (const auto* indexed = dynamic_cast<const IndexedSurface*>(&src)) {
    return CopyPixels(*indexed, from, OwnSurface<PixelSurface>(to), dx, dy);
  }
  return CopyPixels(OwnSurface<PixelSurface>(src), from, OwnSurface<PixelSurface>(to),
                    dx, dy);
}

std::unique_ptr<Surface> PixelGraphics::decodePicture(PictureKind kind, const std::string&, Bytes bytes) {
  // The same bytes would be refused again, after the same decoding.
  RefusedPictures& refused = ProcessRefusedPictures();
  if (refused.known(kind, bytes)) return nullptr;
  PictureDecoder decode = nullptr;
  switch (kind) {
    case PictureKind::Bmp: decode = decoders_.bmp; break;
    case PictureKind::Gif: decode = decoders_.gif; break;
    case PictureKind::Jpeg: decode = decoders_.jpeg; break;
    default: break;
  }
  if (decode == nullptr) return nullptr;
  PictureRefusal why = PictureRefusal::Damaged;
  // The bytes are taken only by a picture that keeps them: a refused one
  // leaves them here, to be remembered by.
  std::unique_ptr<Surface> decoded = decode(std::move(bytes), ProcessPictureBudget(), &why);
  // Room may come later, when other pictures go; damage stays.
  if (!decoded && why == PictureRefusal::Damaged) refused.remember(kind, bytes);
  return decoded;
}

}  // namespace tq::platform
