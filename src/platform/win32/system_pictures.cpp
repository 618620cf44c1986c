/* Picture files decoded by Windows itself, for the Win32 backend.
 *
 * Implements: the two decoders of the Win32 Graphics.
 *   - BMP: made from the bytes already read, the way LoadImageA makes a
 *     bitmap from a file with no flags: a bitmap of the screen's format
 *     (a monochrome one for a black-and-white two-colour picture) of the
 *     picture's size, filled by StretchDIBits from the file's header, colour
 *     table and bits. The same GDI conversion gives the same pixels, and the
 *     file is not opened and read a second time. On a 32-bit screen the
 *     bitmap is a 32-bit DIB section, the screen's own pixel layout. The
 *     surface owns and deletes the bitmap.
 *   - JPEG and GIF: the bytes are copied into a movable global memory block, a
 *     stream is made over it (the stream frees the block), and OleLoadPicture
 *     decodes it. Only a picture of the bitmap type is taken; the surface keeps
 *     the picture, which owns its bitmap, and releases it when it goes.
 * Limitations: a BMP whose header, colour table or bits run past the end of
 *   the file is refused; what GDI and the picture object accept is what loads
 *   (an animated GIF gives its first frame). PNG is not decoded.
 * Dependencies: gdi32 (CreateDCA, CreateDIBSection, StretchDIBits), kernel32 (global memory), ole32
 *   (CreateStreamOnHGlobal) and oleaut32 (OleLoadPicture), both opened at the
 *   first JPEG or GIF picture (system_library.h), uuid (IID_IPicture).
 */
#include "platform/win32/system_pictures.h"

#include <windows.h>
#include <ole2.h>
#include <olectl.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/kit/little_endian.h"
#include "platform/win32/system_library.h"

namespace tq::platform {
namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kCoreHeaderBytes = 12;  // BITMAPCOREHEADER: 16-bit sizes, 3-byte colours
constexpr std::uint32_t kInfoHeaderBytes = 40;  // BITMAPINFOHEADER and its larger versions

// Where a BMP file's parts lie, from its headers; nothing when they do not fit in the file.
struct BmpLayout {
  std::size_t infoBytes = 0;  // the header and the colour table (and masks), from offset 14
  std::size_t bitsAt = 0;
  long width = 0, height = 0;  // height < 0: rows from the top
  bool monochrome = false;     // one bit a pixel, black then white
};

std::optional<BmpLayout> LayOut(const Bytes& bytes) {
  const std::size_t n = bytes.size();
  const std::uint8_t* b = bytes.data();
  if (n < kFileHeaderBytes + kCoreHeaderBytes || b[0] != 'B' || b[1] != 'M') return std::nullopt;
  const std::uint32_t headerBytes = Le32(b + 14);
  BmpLayout l;
  std::uint32_t bpp = 0, colours = 0, colourBytes = 4, masks = 0;
  if (headerBytes == kCoreHeaderBytes) {
    l.width = static_cast<long>(Le16(b + 18));
    l.height = static_cast<long>(Le16(b + 20));
    bpp = Le16(b + 24);
    colours = bpp <= 8 ? 1u << bpp : 0;
    colourBytes = 3;
  } else if (headerBytes >= kInfoHeaderBytes && n >= kFileHeaderBytes + kInfoHeaderBytes) {
    l.width = static_cast<long>(static_cast<std::int32_t>(Le32(b + 18)));
    l.height = static_cast<long>(static_cast<std::int32_t>(Le32(b + 22)));
    bpp = Le16(b + 28);
    const std::uint32_t compression = Le32(b + 30);
    const std::uint32_t used = Le32(b + 46);
    if (bpp <= 8) colours = used != 0 && used < (1u << bpp) ? used : 1u << bpp;
    else colours = used <= 256 ? used : 256;
    if (headerBytes == kInfoHeaderBytes && compression == BI_BITFIELDS) masks = 12;
  } else {
    return std::nullopt;
  }
  if (l.width <= 0 || l.height == 0 || bpp == 0) return std::nullopt;
  l.infoBytes = std::size_t{headerBytes} + masks + std::size_t{colours} * colourBytes;
  if (l.infoBytes > n - kFileHeaderBytes) return std::nullopt;
  const std::uint32_t offBits = Le32(b + 10);
  l.bitsAt = offBits >= kFileHeaderBytes + l.infoBytes ? offBits : kFileHeaderBytes + l.infoBytes;
  // Uncompressed rows are whole 32-bit words; compressed bits are as long as
  // the header says, and GDI reads no further.
  const std::uint64_t rowBytes = (static_cast<std::uint64_t>(l.width) * bpp + 31) / 32 * 4;
  const std::uint64_t rows = static_cast<std::uint64_t>(std::labs(l.height));
  const bool compressed = headerBytes >= kInfoHeaderBytes && (Le32(b + 30) == BI_RLE8 || Le32(b + 30) == BI_RLE4);
  if (l.bitsAt >= n || (!compressed && (rowBytes > n || rows > n))) return std::nullopt;  // nor overflows
  const std::uint64_t bitsBytes = compressed ? Le32(b + 34) : rowBytes * rows;
  if ((compressed && bitsBytes == 0) || bitsBytes > n - l.bitsAt) return std::nullopt;
  if (bpp == 1 && colours == 2) {
    const std::uint8_t* c = b + kFileHeaderBytes + headerBytes + masks;
    l.monochrome = c[0] == 0 && c[1] == 0 && c[2] == 0 && c[colourBytes] == 0xFF &&
                   c[colourBytes + 1] == 0xFF && c[colourBytes + 2] == 0xFF;
  }
  return l;
}

// The display's colour depth and a memory DC, found and made at the first
// picture and kept: the screen's DC, a new DC and a bitmap made compatible
// with the display each cost the window server round trips for every picture
// (Wine looks its display settings up again each time). A bitmap of the
// display's own depth made by CreateBitmap is the one CreateCompatibleBitmap
// would make. The memory DC holds each new bitmap while it is filled, under
// its lock, since any thread may decode.
struct PictureDcs {
  PictureDcs() {
    HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    if (!display) return;
    bitsPerPixel = GetDeviceCaps(display, BITSPIXEL) * GetDeviceCaps(display, PLANES);
    memory = CreateCompatibleDC(display);
    DeleteDC(display);
  }
  int bitsPerPixel = 0;
  HDC memory = nullptr;
  std::mutex lock;
};

PictureDcs& Dcs() {
  static PictureDcs* const dcs = new PictureDcs;  // kept to the end of the process
  return *dcs;
}

// An empty bitmap of the picture's size in the display's format. Selecting a
// device bitmap of the display's depth into a DC makes Wine check its display
// settings again (three window-server round trips, once to fill it and once
// more at its first draw); a DIB section is never checked. On a 32-bit
// display the device bitmap is itself 32-bit xRGB, rows of whole words, so a
// 32-bit DIB section holds the same pixels and is copied to the screen's
// bitmaps by the same conversion. Any other depth keeps the device bitmap,
// whose layout (5-6-5, say) a DIB section of that depth need not share; a
// monochrome bitmap stays one, since its colours come from the DC it is drawn
// into, not from a colour table.
HBITMAP MakeBitmap(int w, int h, bool monochrome, int displayBits) {
  if (monochrome) return CreateBitmap(w, h, 1, 1, nullptr);
  if (displayBits != 32) return CreateBitmap(w, h, 1, static_cast<UINT>(displayBits), nullptr);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = h;  // rows from the bottom, as a device bitmap's
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

}  // namespace

std::unique_ptr<GdiSurface> LoadBmpBytes(const Bytes& bytes) {
  const std::optional<BmpLayout> l = LayOut(bytes);
  if (!l) return nullptr;
  // GDI reads the header as a structure: a copy of it, aligned for it.
  std::vector<std::uint32_t> info((l->infoBytes + 3) / 4);
  std::memcpy(info.data(), bytes.data() + kFileHeaderBytes, l->infoBytes);
  const int w = static_cast<int>(l->width), h = static_cast<int>(std::labs(l->height));

  PictureDcs& dcs = Dcs();
  if (!dcs.memory || dcs.bitsPerPixel <= 0) return nullptr;
  HBITMAP bitmap = MakeBitmap(w, h, l->monochrome, dcs.bitsPerPixel);
  if (!bitmap) return nullptr;
  int lines = 0;
  {
    std::lock_guard<std::mutex> hold(dcs.lock);
    HGDIOBJ before = SelectObject(dcs.memory, bitmap);
    lines = StretchDIBits(dcs.memory, 0, 0, w, h, 0, 0, w, h, bytes.data() + l->bitsAt,
                          reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, SRCCOPY);
    SelectObject(dcs.memory, before);
  }
  auto surface = std::make_unique<GdiSurface>(bitmap);
  if (lines == 0 || surface->width() == 0 || surface->height() == 0) return nullptr;
  return surface;
}

std::unique_ptr<GdiSurface> DecodeOlePicture(const Bytes& bytes) {
  static const auto createStream = Ole32().function<decltype(&CreateStreamOnHGlobal)>("CreateStreamOnHGlobal");
  static const auto loadPicture = OleAut32().function<decltype(&OleLoadPicture)>("OleLoadPicture");
  if (bytes.empty() || createStream == nullptr || loadPicture == nullptr) return nullptr;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size());
  if (!block) return nullptr;
  void* at = GlobalLock(block);
  if (!at) {
    GlobalFree(block);
    return nullptr;
  }
  std::memcpy(at, bytes.data(), bytes.size());
  GlobalUnlock(block);

  IStream* stream = nullptr;
  if (FAILED(createStream(block, TRUE, &stream))) {
    GlobalFree(block);
    return nullptr;
  }
  IPicture* picture = nullptr;
  HRESULT decoded = loadPicture(stream, static_cast<LONG>(bytes.size()), TRUE, IID_IPicture,
                                   reinterpret_cast<void**>(&picture));
  stream->Release();  // frees the block; the picture keeps nothing of it
  if (FAILED(decoded) || !picture) return nullptr;

  SHORT type = PICTYPE_UNINITIALIZED;
  OLE_HANDLE handle = 0;
  if (FAILED(picture->get_Type(&type)) || type != PICTYPE_BITMAP ||
      FAILED(picture->get_Handle(&handle)) || handle == 0) {
    picture->Release();
    return nullptr;
  }
  // OLE hands GDI handles over as 32 bits; they widen by sign extension.
  void* bitmap = reinterpret_cast<void*>(static_cast<LONG_PTR>(static_cast<LONG>(handle)));
  auto surface = std::make_unique<GdiSurface>(bitmap, picture);
  if (surface->width() == 0 || surface->height() == 0) return nullptr;
  return surface;
}

}  // namespace tq::platform
