/* A surface of the Win32 backend: a GDI bitmap in a memory device context of its own.
 *
 * Implements: the Surface of the Win32 Graphics. Each surface keeps its bitmap
 *   selected into its own memory DC for its whole life, so a copy needs no DC
 *   to be made or a bitmap to be selected; its size is read from the bitmap.
 *   Every bitmap is deleted exactly once: by the surface, or, for a decoded
 *   JPEG or GIF, by the picture object that owns it when the surface releases it.
 * Limitations: a bitmap can be selected into one DC only, so a bitmap that is
 *   already in another DC gives an empty (0 x 0) surface. GDI allows one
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

GdiSurface::GdiSurface(void* referenceDc, void* bitmap, void* pictureOwner)
    : bitmap_(bitmap), pictureOwner_(pictureOwner) {
  dc_ = CreateCompatibleDC(static_cast<HDC>(referenceDc));
  if (!dc_ || !bitmap_) return;
  HGDIOBJ previous = SelectObject(static_cast<HDC>(dc_), static_cast<HBITMAP>(bitmap_));
  if (!previous || previous == HGDI_ERROR) return;  // not selectable: stays empty
  previousBitmap_ = previous;
  BITMAP info{};
  if (GetObjectA(static_cast<HBITMAP>(bitmap_), sizeof info, &info) > 0) {
    w_ = info.bmWidth;
    h_ = std::abs(info.bmHeight);
  }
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
