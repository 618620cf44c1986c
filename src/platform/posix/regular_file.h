// Reading files on POSIX systems, regular files only, without ever blocking on
// what a name turns out to be; shared by the POSIX backends (headless, SDL, the browser).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace tq::platform {

// The file at the native path opened for reading, or null when there is none,
// it cannot be opened, or it is not a regular file (a FIFO, a device, a
// directory, a socket).
std::unique_ptr<FileReader> OpenRegularFile(const std::string& native);

// The whole regular file, or nothing as above; a file over `limit` bytes is
// refused before anything is read. A file that shrinks while it is read gives
// what it still holds, one that grows its first bytes up to the size it had.
std::optional<Bytes> ReadRegularFile(const std::string& native, std::size_t limit);

}  // namespace tq::platform
