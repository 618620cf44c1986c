// Picture files decoded by Windows itself, for the Win32 backend.
#pragma once

#include <memory>
#include <string>

#include "platform/win32/gdi_surface.h"

namespace tq::platform {

// A BMP file loaded by the system from its path; null when it rejects the file.
std::unique_ptr<GdiSurface> LoadBmpFile(const std::string& path);

// A JPEG or GIF file's bytes decoded by the system's picture object; null when
// they do not decode to a bitmap picture.
std::unique_ptr<GdiSurface> DecodeOlePicture(const Bytes& bytes);

}  // namespace tq::platform
