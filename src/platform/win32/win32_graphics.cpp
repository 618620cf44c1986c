/* Pixels and picture files of the Win32 backend, as GDI bitmaps.
 *
 * Implements: Graphics over GdiSurface.
 *   - createSurface: a bitmap compatible with the window's DC (the screen's
 *     before the window exists), in the window's own pixel format.
 *   - fillBlack: PatBlt with the stock black brush.
 *   - copy: StretchBlt at equal sizes, COLORONCOLOR, SRCCOPY, clipped to both
 *     surfaces first.
 *   - decodePicture: BMP by GDI, JPEG and GIF by the system's picture object,
 *     each from the bytes already read (see system_pictures.cpp).
 * Limitations: a surface that GDI cannot make (out of memory, a size of 0) is
 *   an empty 0 x 0 surface: every copy to or from it does nothing.
 * Dependencies: user32 (GetDC), gdi32, the backend's picture decoders.
 */
#include "platform/win32/win32_graphics.h"

#include <windows.h>

#include "platform/kit/copy_clip.h"
#include "platform/kit/own_surface.h"
#include "platform/win32/gdi_surface.h"
#include "platform/win32/system_pictures.h"

namespace tq::platform {
namespace {

// The window's DC for the length of one call, as GDI wants it given back.
class WindowDc {
 public:
  explicit WindowDc(void* hwnd) : hwnd_(static_cast<HWND>(hwnd)), dc_(GetDC(hwnd_)) {}
  ~WindowDc() {
    if (dc_) ReleaseDC(hwnd_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND hwnd_;
  HDC dc_;
};

HDC DcOf(const Surface& s) { return static_cast<HDC>(OwnSurface<GdiSurface>(s).dc()); }

}  // namespace

std::unique_ptr<Surface> Win32Graphics::createSurface(int w, int h) {
  WindowDc window(window_.handle());
  // A bitmap compatible with a memory DC would be monochrome; the window's is in colour.
  HBITMAP bitmap = (w > 0 && h > 0) ? CreateCompatibleBitmap(window.get(), w, h) : nullptr;
  return std::make_unique<GdiSurface>(bitmap);
}

void Win32Graphics::fillBlack(Surface& s) {
  auto& surface = OwnSurface<GdiSurface>(s);
  HDC dc = static_cast<HDC>(surface.dc());
  HGDIOBJ previous = SelectObject(dc, GetStockObject(BLACK_BRUSH));
  PatBlt(dc, 0, 0, surface.width(), surface.height(), PATCOPY);
  if (previous) SelectObject(dc, previous);
}

bool Win32Graphics::copy(const Surface& src, Rect from, Surface& to, int dx, int dy) {
  const auto& s = OwnSurface<GdiSurface>(src);
  const auto& d = OwnSurface<GdiSurface>(to);
  std::optional<ClippedCopy> c = ClipCopy(from, dx, dy, s.size(), d.size());
  if (!c) return false;
  HDC target = DcOf(to);
  SetStretchBltMode(target, COLORONCOLOR);
  return StretchBlt(target, c->dx, c->dy, c->from.w, c->from.h, DcOf(src), c->from.x, c->from.y,
                    c->from.w, c->from.h, SRCCOPY) != FALSE;
}

std::unique_ptr<Surface> Win32Graphics::decodePicture(PictureKind kind, const std::string& /*path*/,
                                                      const Bytes& bytes) {
  switch (kind) {
    case PictureKind::Bmp:
      return LoadBmpBytes(bytes);
    case PictureKind::Jpeg:
    case PictureKind::Gif:
      return DecodeOlePicture(bytes);
    default:
      return nullptr;
  }
}

}  // namespace tq::platform
