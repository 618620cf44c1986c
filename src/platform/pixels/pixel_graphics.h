// Graphics over memory pixel surfaces, with our own picture decoders.
#pragma once

#include "platform/pixels/pixel_surface.h"

namespace tq::platform {

class PixelGraphics final : public Graphics {
 public:
  std::unique_ptr<Surface> createSurface(int w, int h) override;
  void fillBlack(Surface& s) override;
  bool copy(const Surface& src, Rect from, Surface& to, int dx, int dy) override;
  std::unique_ptr<Surface> decodePicture(PictureKind kind, const std::string& path, Bytes bytes) override;
};

}  // namespace tq::platform
