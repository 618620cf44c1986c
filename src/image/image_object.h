// ImageObject: one picture, loaded from a file or captured from the BackBuffer,
// drawn into the window and the BackBuffer at its own size.
#pragma once

#include <memory>
#include <string>

#include "host/host_window.h"
#include "image/picture_kind.h"
#include "platform/platform.h"

namespace tq {

// The picture that the last successful load produced; it owns its bitmap.
struct LoadedPicture {
  PictureKind kind = PictureKind::None;
  std::unique_ptr<platform::Surface> bitmap;
  void release() {
    bitmap.reset();
    kind = PictureKind::None;
  }
};

// What drawing and capturing use: the bitmap and where it goes.
struct BitmapSurface {
  platform::Surface* bitmap = nullptr;  // borrowed from the picture, or `captured`
  std::unique_ptr<platform::Surface> captured;  // owned after a capture
  HostWindow* window = nullptr;
  bool bound = false;
};

class ImageObject {
 public:
  ImageObject(platform::Platform& p, HostWindow& host) : p_(&p), host_(&host) {}

  void bindToWindow();
  // 1 when the object now holds the file's picture, else 0.
  int load(const std::string& path);
  // Nonzero when the picture reached the window; 0 when there is nothing to draw.
  int draw(int x, int y);
  void capture(int x, int y, int width, int height);

  const platform::Surface* bitmap() const { return surface_.bitmap; }
  bool bound() const { return surface_.bound; }
  PictureKind kind() const { return picture_.kind; }

  // Largest picture file read; bigger files are refused like damaged ones.
  static constexpr std::size_t kMaxFileBytes = 300u << 20;

 private:
  void letGoOfBitmap();

  platform::Platform* p_;
  HostWindow* host_;
  BitmapSurface surface_;
  LoadedPicture picture_;
};

}  // namespace tq
