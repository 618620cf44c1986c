// Picture files decoded by Windows itself, for the Win32 backend.
#pragma once

#include <memory>
#include <string>

#include "platform/win32/gdi_surface.h"

namespace tq::platform {

// A BMP file's bytes made into a bitmap by the system, as it loads the file
// itself; null when the file is cut short or the system rejects it.
std::unique_ptr<GdiSurface> LoadBmpBytes(const Bytes& bytes);

// A JPEG or GIF file's bytes decoded by the system's picture object; null when
// they do not decode to a bitmap picture.
std::unique_ptr<GdiSurface> DecodeOlePicture(const Bytes& bytes);

}  // namespace tq::platform
