// The file lookup's look at the disk on Windows.
#pragma once

#include "platform/kit/file_lookup.h"

namespace tq::platform {

extern const FolderProbe kWin32FolderProbe;

}  // namespace tq::platform
