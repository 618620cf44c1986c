// Decoders of BMP, GIF and JPEG files into memory pixel surfaces.
#pragma once

#include <memory>

#include "platform/pixels/indexed_surface.h"
#include "platform/pixels/picture_budget.h"
#include "platform/pixels/pixel_surface.h"

namespace tq::platform {

// Pictures larger than this on a side, or in all, are refused as damaged.
constexpr int kMaxPictureSide = 16384;
constexpr long long kMaxPicturePixels = 64LL * 1024 * 1024;

// What a picture may have beyond what its file holds: a picture of up to this
// many pixels (16 MiB decoded, more than four times the large window) decodes
// whatever its file says, while a larger one must hold its pixels in its file
// (a GIF's logical screen beyond its image, an RLE bitmap beyond its runs, a
// JPEG beyond its data count against this).
constexpr long long kFreeCanvasPixels = 4LL * 1024 * 1024;
// Two bytes of run-length data describe at most 255 pixels.
constexpr long long kRlePixelsPerByte = 128;

// Why a decoder gave no surface: the bytes themselves (damaged, of an
// unsupported form, too large, too costly), which no second try changes; or no
// room left in the budget or the system, which may be there later.
enum class PictureRefusal { Damaged, NoRoom };

// Each returns a surface of the picture's own size, or null when the bytes are
// damaged, truncated, of an unsupported form, absurdly large, declare far more
// than they hold, or when the picture would not fit in what is left of the
// budget. The surface holds its share of the budget while it lives. None of
// them allocates more than these limits allow, whatever the bytes say, and
// the budget is asked before any pixel is decoded. With `why`, a refusal says
// there why.
std::unique_ptr<PixelSurface> DecodeBmp(const Bytes& bytes,
                                        PictureBudget& budget = ProcessPictureBudget(),
                                        PictureRefusal* why = nullptr);
// The same picture, kept as its indices (an IndexedSurface) when the file
// holds uncompressed 8-bit rows: the game's own pictures are of that form,
// and its pixels are then the file's rows, kept in the bytes given, which it
// takes only for a picture that keeps them (they are left as they were
// otherwise). Any other form decodes as DecodeBmp does. The budget is asked
// for the same share either way.
std::unique_ptr<Surface> DecodeBmpKeepingIndices(Bytes&& bytes,
                                                 PictureBudget& budget = ProcessPictureBudget(),
                                                 PictureRefusal* why = nullptr);
// The same over a copy of the bytes.
std::unique_ptr<Surface> DecodeBmpKeepingIndices(const Bytes& bytes,
                                                 PictureBudget& budget = ProcessPictureBudget(),
                                                 PictureRefusal* why = nullptr);
// The first image, on its logical screen.
std::unique_ptr<PixelSurface> DecodeGif(const Bytes& bytes,
                                        PictureBudget& budget = ProcessPictureBudget(),
                                        PictureRefusal* why = nullptr);
std::unique_ptr<PixelSurface> DecodeJpeg(const Bytes& bytes,
                                         PictureBudget& budget = ProcessPictureBudget(),
                                         PictureRefusal* why = nullptr);

// One of the decoders above as a Graphics uses it (the picture as a Surface),
// and the decoders a Graphics uses, by kind (null: that kind is no picture).
// It may keep the bytes given as the picture's own memory, and takes them only
// for a picture it returns: a refused picture leaves them as they were (the
// Graphics remembers damaged files by them).
using PictureDecoder = std::unique_ptr<Surface> (*)(Bytes&& bytes, PictureBudget& budget, PictureRefusal* why);
// A decoder that only reads its bytes, as one.
template <auto decode>
std::unique_ptr<Surface> AsPicture(Bytes&& bytes, PictureBudget& budget, PictureRefusal* why) {
  return decode(bytes, budget, why);
}
struct PictureDecoders {
  PictureDecoder bmp = nullptr;
  PictureDecoder gif = nullptr;
  PictureDecoder jpeg = nullptr;
};
// All three (all_decoders.cpp, so that naming only some links only those).
PictureDecoders AllPictureDecoders();

// A surface of w x h holding its share of the budget, or null when the budget
// or the system has no room for it: black, or for a decoder that writes every
// pixel at once, as the allocator gives it.
enum class PictureStart { Black, ToBeWritten };
std::unique_ptr<PixelSurface> NewPicture(int w, int h, PictureBudget& budget,
                                         PictureStart start = PictureStart::Black);
// No surface, for want of room: says so in `why` when given.
inline std::unique_ptr<PixelSurface> NoRoom(PictureRefusal* why) {
  if (why != nullptr) *why = PictureRefusal::NoRoom;
  return nullptr;
}

// An indexed picture of w x h over the rows in `file` (as IndexedSurface
// places them) with the share its pixels would hold (w x h x 4 bytes), or
// null as above.
// The bytes are taken only for the surface returned.
std::unique_ptr<IndexedSurface> NewIndexedPicture(int w, int h, Bytes&& file, std::size_t first, std::ptrdiff_t step,
                                                  PictureBudget& budget);

// The same with the share already taken for it (w x h x 4 bytes).
std::unique_ptr<PixelSurface> NewPicture(int w, int h, BudgetShare share,
                                         PictureStart start = PictureStart::Black);

// Rows of pixels the GIF and BMP decoders of this process have decoded, and
// the JPEG pictures handed to TurboJPEG to decode, so far: what a refused
// picture cost, for the tests that it was refused before any of its pixels
// were decoded.
void CountDecodedRows(std::uint64_t rows);
std::uint64_t DecodedRows();
void CountJpegDecodings();
std::uint64_t JpegDecodings();

}  // namespace tq::platform
