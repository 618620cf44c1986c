// The read-ahead's reads of the Win32 backend.
#pragma once

#include "platform/kit/read_ahead.h"

namespace tq::platform {

// Disk files only, looked at by their names first (GetFileAttributesExA, which
// opens nothing); a file's version is its size, last write time and creation
// time, which is all its name tells; the clock is the system time.
extern const ReadAheadReads kWin32ReadAheadReads;

}  // namespace tq::platform
