// A surface of the Win32 backend: a GDI bitmap in a memory device context of its own.
#pragma once

#include "platform/platform.h"

namespace tq::platform {

// The handles are kept as void* so that this header needs no Windows header:
// `dc()` is an HDC, the bitmap an HBITMAP, the owner an IPicture*.
class GdiSurface final : public Surface {
 public:
  // Takes over `bitmap` (may be null: an empty surface) and selects it into a
  // new memory DC compatible with `referenceDc`. When `pictureOwner` is given,
  // that picture owns the bitmap and is released instead of deleting it.
  GdiSurface(void* referenceDc, void* bitmap, void* pictureOwner);
  ~GdiSurface() override;
  GdiSurface(const GdiSurface&) = delete;
  GdiSurface& operator=(const GdiSurface&) = delete;

  int width() const override { return w_; }
  int height() const override { return h_; }
  Size size() const { return {w_, h_}; }
  void* dc() const { return dc_; }

 private:
  void* dc_ = nullptr;
  void* bitmap_ = nullptr;
  void* previousBitmap_ = nullptr;  // the DC's own, put back before the DC goes
  void* pictureOwner_ = nullptr;
  int w_ = 0, h_ = 0;
};

}  // namespace tq::platform
