// A surface of the Win32 backend: a GDI bitmap in a memory device context of its own.
#pragma once

#include "platform/pixels/picture_budget.h"
#include "platform/platform.h"

namespace tq::platform {

// The handles are kept as void* so that this header needs no Windows header:
// `dc()` is an HDC, the bitmap an HBITMAP, the owner an IPicture*.
class GdiSurface final : public Surface {
 public:
  // Takes over `bitmap` (may be null: an empty surface). When `pictureOwner` is
  // given, that picture owns the bitmap and is released instead of deleting it.
  explicit GdiSurface(void* bitmap, void* pictureOwner = nullptr);
  ~GdiSurface() override;
  GdiSurface(const GdiSurface&) = delete;
  GdiSurface& operator=(const GdiSurface&) = delete;

  int width() const override { return w_; }
  int height() const override { return h_; }
  Size size() const { return {w_, h_}; }
  // The memory DC with the bitmap selected, made at the first use: most of the
  // 258 pictures are never drawn. Null for an empty surface. Callers serialise
  // their uses of a surface, this first one included.
  void* dc() const;
  // A decoded picture holds its share of the picture budget while it lives.
  void hold(BudgetShare share) { share_ = std::move(share); }

 private:
  mutable void* dc_ = nullptr;
  mutable bool dcTried_ = false;
  void* bitmap_ = nullptr;
  mutable void* previousBitmap_ = nullptr;  // the DC's own, put back before the DC goes
  void* pictureOwner_ = nullptr;
  mutable int w_ = 0, h_ = 0;
  BudgetShare share_;
};

}  // namespace tq::platform
