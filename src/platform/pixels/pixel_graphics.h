// Graphics over memory pixel surfaces, with our own picture decoders.
#pragma once

#include "platform/pixels/decode/picture_decoders.h"
#include "platform/pixels/pixel_surface.h"

namespace tq::platform {

class PixelGraphics final : public Graphics {
 public:
  // With every decoder of this library.
  PixelGraphics() : PixelGraphics(AllPictureDecoders()) {}
  // With only these: a picture of a kind without one is no picture. A program
  // that names only the decoders its own files need links no others.
  explicit PixelGraphics(const PictureDecoders& decoders) : decoders_(decoders) {}

  std::unique_ptr<Surface> createSurface(int w, int h) override;
  void fillBlack(Surface& s) override;
  bool copy(const Surface& src, Rect from, Surface& to, int dx, int dy) override;
  std::unique_ptr<Surface> decodePicture(PictureKind kind, const std::string& path, Bytes bytes) override;

 private:
  PictureDecoders decoders_;
};

}  // namespace tq::platform
