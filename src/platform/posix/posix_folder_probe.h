// The file lookup's look at the disk on POSIX systems (stat, opendir, open).
#pragma once

#include "platform/kit/file_lookup.h"

namespace tq::platform {

extern const FolderProbe kPosixFolderProbe;

}  // namespace tq::platform
