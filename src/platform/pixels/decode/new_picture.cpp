// The surfaces a decoder fills: their room in the picture budget first, then
// in memory; and the count of what the decoders decoded.
#include <atomic>
#include <new>
#include <utility>

#include "platform/pixels/decode/picture_decoders.h"

namespace tq::platform {

std::unique_ptr<PixelSurface> NewPicture(int w, int h, PictureBudget& budget, PictureStart start) {
  return NewPicture(w, h, BudgetShare::Take(budget, std::uint64_t(w) * std::uint64_t(h) * 4), start);
}

std::unique_ptr<PixelSurface> NewPicture(int w, int h, BudgetShare share, PictureStart start) {
  if (!share) return nullptr;
  try {
    auto surface = start == PictureStart::Black
                       ? std::make_unique<PixelSurface>(w, h)
                       : std::make_unique<PixelSurface>(PixelSurface::ToBeWritten(w, h));
    surface->hold(std::move(share));
    return surface;
  } catch (const std::bad_alloc&) {
    return nullptr;  // the system's own limit, below the budget: refused like the budget's
  }
}

std::unique_ptr<IndexedSurface> NewIndexedPicture(int w, int h, Bytes&& file, std::size_t first, std::ptrdiff_t step,
                                                  PictureBudget& budget) {
  BudgetShare share = BudgetShare::Take(budget, std::uint64_t(w) * std::uint64_t(h) * 4);
  if (!share) return nullptr;
  try {
    // The bytes are taken only once the surface's own memory is there.
    auto surface = std::make_unique<IndexedSurface>(w, h, std::move(file), first, step);
    surface->hold(std::move(share));
    return surface;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

namespace {
std::atomic<std::uint64_t> decodedRows{0};
std::atomic<std::uint64_t> jpegDecodings{0};
}  // namespace

void CountDecodedRows(std::uint64_t rows) { decodedRows.fetch_add(rows, std::memory_order_relaxed); }
std::uint64_t DecodedRows() { return decodedRows.load(std::memory_order_relaxed); }
void CountJpegDecodings() { jpegDecodings.fetch_add(1, std::memory_order_relaxed); }
std::uint64_t JpegDecodings() { return jpegDecodings.load(std::memory_order_relaxed); }

}  // namespace tq::platform
