/* Picture files decoded by Windows itself, for the Win32 backend.
 *
 * Implements: the two decoders of the Win32 Graphics.
 *   - BMP: LoadImageA from the file's path (bitmap, the file's own size, load
 *     from file); the surface owns and deletes the bitmap.
 *   - JPEG and GIF: the bytes are copied into a movable global memory block, a
 *     stream is made over it (the stream frees the block), and OleLoadPicture
 *     decodes it. Only a picture of the bitmap type is taken; the surface keeps
 *     the picture, which owns its bitmap, and releases it when it goes.
 * Limitations: the BMP is read again by the system from its path, so the file
 *   must still be there; what the system's decoders accept is what loads (an
 *   animated GIF gives its first frame). PNG is not decoded.
 * Dependencies: user32 (LoadImageA), kernel32 (global memory), ole32
 *   (CreateStreamOnHGlobal), oleaut32 (OleLoadPicture), uuid (IID_IPicture).
 */
#include "platform/win32/system_pictures.h"

#include <windows.h>
#include <ole2.h>
#include <olectl.h>

#include <cstring>

namespace tq::platform {

std::unique_ptr<GdiSurface> LoadBmpFile(const std::string& path) {
  HANDLE bitmap = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
  if (!bitmap) return nullptr;
  auto surface = std::make_unique<GdiSurface>(bitmap);
  if (surface->width() == 0 || surface->height() == 0) return nullptr;
  return surface;
}

std::unique_ptr<GdiSurface> DecodeOlePicture(const Bytes& bytes) {
  if (bytes.empty()) return nullptr;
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
  if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) {
    GlobalFree(block);
    return nullptr;
  }
  IPicture* picture = nullptr;
  HRESULT decoded = OleLoadPicture(stream, static_cast<LONG>(bytes.size()), TRUE, IID_IPicture,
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
