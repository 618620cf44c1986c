/* A surface of the Win32 backend: a GDI bitmap in a memory device context of its own.
 *
 * Implements: the Surface of the Win32 Graphics. Each surface selects its
 *   bitmap into a memory DC of its own at its first use and keeps it there for
 *   the rest of its life, so a copy needs no DC to be made or a bitmap to be
 *   selected; pictures that are never drawn (most glyphs) never cost a DC. Its
 *   size is read from the bitmap.
 *   Every bitmap is deleted exactly once: by the surface, or, for a decoded
 *   JPEG or GIF, by the picture object that owns it when the surface releases it.
 * Limitations: a bitmap can be selected into one DC only, so a bitmap that is
 *   already in another DC gives an empty (0 x 0) surface from its first use on. GDI allows one
 *   thread at a time in a DC; the callers serialise their uses of a surface.
 *   About 260 surfaces live at once, each one DC and one bitmap, far below the
 *   per-process GDI limit.
 * Dependencies: gdi32; ole32 / oleaut32 for releasing a picture owner.
 */
#include "platform/win32/gdi_surface.h"

#include <windows.h>
#include <ole2.h>
#include <olectl.h>

#include <cstdlib>

namespace tq::platform {

GdiSurface::GdiSurface(void* bitmap, void* pictureOwner) : bitmap_(bitmap), pictureOwner_(pictureOwner) {
  BITMAP info{};
  if (bitmap_ && GetObjectA(static_cast<HBITMAP>(bitmap_), sizeof info, &info) > 0) {
    w_ = info.bmWidth;
    h_ = std::abs(info.bmHeight);
  }
}

void* GdiSurface::dc() const {
  if (dcTried_) return dc_;
  dcTried_ = true;
  if (!bitmap_) return nullptr;
  // A memory DC takes the screen's format; the bitmap brings its own.
  dc_ = CreateCompatibleDC(nullptr);
  if (!dc_) return nullptr;
  HGDIOBJ previous = SelectObject(static_cast<HDC>(dc_), static_cast<HBITMAP>(bitmap_));
  if (!previous || previous == HGDI_ERROR) {
    w_ = h_ = 0;  // not selectable: empty from here on
    return dc_;
  }
  previousBitmap_ = previous;
  return dc_;
}

GdiSurface::~GdiSurface() {
  // The bitmap leaves its DC before either goes, as GDI requires.
  if (previousBitmap_) SelectObject(static_cast<HDC>(dc_), static_cast<HGDIOBJ>(previousBitmap_));
  if (dc_) DeleteDC(static_cast<HDC>(dc_));
  if (pictureOwner_) {
    static_cast<IPicture*>(pictureOwner_)->Release();
  } else if (bitmap_) {
    DeleteObject(static_cast<HBITMAP>(bitmap_));
  }
}

}  // namespace tq::platform
