// ImageObject: one picture, loaded from a file or captured from the BackBuffer,
// drawn into the window and the BackBuffer at its own size.
#include "image/image_object.h"

#include <utility>

namespace tq {

void ImageObject::bindToWindow() {
  surface_.window = host_;
  surface_.bound = true;
}

void ImageObject::letGoOfBitmap() {
  // The host may still hold back part of a draw of it.
  if (surface_.bitmap != nullptr) host_->letGoOf(*surface_.bitmap);
  surface_.bitmap = nullptr;
  surface_.captured.reset();
}

int ImageObject::load(const std::string& path) {
  std::optional<platform::Bytes> file = p_->files.readFile(path, kMaxFileBytes);
  if (!file) return 0;  // a file that cannot be opened leaves the object as it was
  // Once the file is open the old bitmap goes whatever the outcome: a failed
  // load leaves the object empty. It may be the picture's own, so it goes first.
  letGoOfBitmap();
  picture_.release();
  PictureKind kind = DetectPictureKind(*file);
  std::unique_ptr<platform::Surface> decoded;
  if (kind == PictureKind::Bmp || kind == PictureKind::Jpeg || kind == PictureKind::Gif) {
    decoded = p_->graphics.decodePicture(kind, p_->files.nativePath(path), std::move(*file));
  }
  if (!decoded) return 0;
  picture_.kind = kind;
  picture_.bitmap = std::move(decoded);
  surface_.bitmap = picture_.bitmap.get();
  return 1;
}

int ImageObject::draw(int x, int y) {
  if (!surface_.bitmap || !surface_.bound) return 0;
  const platform::Surface& b = *surface_.bitmap;
  // One copy into the BackBuffer, then that rectangle onto the window at once.
  return host_->draw(b, x, y) ? 1 : 0;
}

void ImageObject::capture(int x, int y, int width, int height) {
  letGoOfBitmap();
  surface_.captured = p_->graphics.createSurface(width, height);
  p_->graphics.fillBlack(*surface_.captured);
  surface_.bitmap = surface_.captured.get();
  if (surface_.bound) host_->captureFromBackBuffer(*surface_.captured, {x, y, width, height});
}

}  // namespace tq
