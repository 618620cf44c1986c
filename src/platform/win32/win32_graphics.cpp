/* Pixels and picture files of the Win32 backend, as GDI bitmaps.
 *
 * Implements: Graphics over GdiSurface.
 *   - createSurface: a bitmap compatible with the window's DC (the screen's
 *     before the window exists), in the window's own pixel format.
 *   - fillBlack: PatBlt with the stock black brush.
 *   - copy: StretchBlt at equal sizes, COLORONCOLOR, SRCCOPY, clipped to both
 *     surfaces first.
 *   - decodePicture: BMP by GDI, JPEG and GIF by the system's picture object,
 *     each from the bytes already read (see system_pictures.cpp), and each
 *     only after its headers have been read and its declared size taken from
 *     the picture budget, which the surface holds while it lives, and the
 *     work of decoding it, which a picture the system refuses keeps spent.
 * Limitations: a surface that GDI cannot make (out of memory, a size of 0) is
 *   an empty 0 x 0 surface: every copy to or from it does nothing.
 * Dependencies: user32 (GetDC), gdi32, the backend's picture decoders.
 */
#include "platform/win32/win32_graphics.h"

#include <windows.h>

#include "platform/kit/copy_clip.h"
#include "platform/kit/own_surface.h"
#include "platform/pixels/decode/jpeg_scans.h"
#include "platform/pixels/picture_header.h"
#include "platform/pixels/refused_pictures.h"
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

std::unique_ptr<Surface> Win32Graphics::decodePicture(PictureKind kind, const std::string& /*path*/, Bytes bytes) {
  if (kind != PictureKind::Bmp && kind != PictureKind::Jpeg && kind != PictureKind::Gif) return nullptr;
  // The system's decoders have no budget and no bound on their time: only a
  // picture whose headers declare a size within the limits and the budget
  // (and a JPEG of few scans) is handed to them, and bytes refused once are
  // not handed to them again.
  RefusedPictures& refused = ProcessRefusedPictures();
  if (refused.known(kind, bytes)) return nullptr;
  const std::optional<Size> size = DeclaredPictureSize(kind, bytes);
  if (!size) {
    refused.remember(kind, bytes);
    return nullptr;
  }
  const std::uint64_t pixels = std::uint64_t(size->w) * std::uint64_t(size->h);
  BudgetShare share = BudgetShare::Take(ProcessPictureBudget(), pixels * 4);
  if (!share) return nullptr;
  // While it decodes, the system's picture object holds more than the bitmap
  // it ends with: under Wine a GIF of 64 million pixels took 620 MB at its
  // peak, some 6 bytes a pixel beyond the bitmap's 4. That room is taken for
  // as long as the decoding lasts.
  const bool bmp = kind == PictureKind::Bmp;
  const BudgetShare working = BudgetShare::Take(ProcessPictureBudget(), bmp ? 0 : pixels * 6);
  if (!working) return nullptr;
  // And the work of decoding, as our own decoders count it: a pass over the
  // picture, two for a JPEG of more than one scan; spent for good on a
  // picture the system then refuses.
  const bool scans = kind == PictureKind::Jpeg && CountJpegScans(bytes).scans > 1;
  DecodingWork work = DecodingWork::Take(ProcessPictureBudget(), pixels * (scans ? 2 : 1));
  if (!work) return nullptr;
  std::unique_ptr<GdiSurface> decoded = bmp ? LoadBmpBytes(bytes) : DecodeOlePicture(bytes);
  if (!decoded) {
    refused.remember(kind, bytes);
    return nullptr;
  }
  work.giveBack();
  decoded->hold(std::move(share));
  return decoded;
}

}  // namespace tq::platform
