// Pixels and picture files of the Win32 backend, as GDI bitmaps.
#pragma once

#include "platform/platform.h"
#include "platform/win32/win32_window.h"

namespace tq::platform {

class Win32Graphics final : public Graphics {
 public:
  // Surfaces are made compatible with `window`'s window (the screen until it exists).
  explicit Win32Graphics(const Win32WindowSystem& window) : window_(window) {}

  std::unique_ptr<Surface> createSurface(int w, int h) override;
  void fillBlack(Surface& s) override;
  bool copy(const Surface& src, Rect from, Surface& to, int dx, int dy) override;
  std::unique_ptr<Surface> decodePicture(PictureKind kind, const std::string& path, Bytes bytes) override;

 private:
  const Win32WindowSystem& window_;
};

}  // namespace tq::platform
