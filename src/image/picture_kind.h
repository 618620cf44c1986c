// Recognising a picture file's kind by its first bytes, never by its name.
#pragma once

#include "platform/platform.h"

namespace tq {

using PictureKind = platform::Graphics::PictureKind;

PictureKind DetectPictureKind(const platform::Bytes& file);

}  // namespace tq
