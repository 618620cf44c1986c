// Reading files on POSIX systems, regular files only, without ever blocking on
// what a name turns out to be; shared by the POSIX backends (headless, SDL, the browser).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/kit/read_ahead.h"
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

// The version of the regular file at the native path, looked at by its name
// (nothing is opened); none for anything else.
std::optional<FileVersion> RegularFileVersion(const std::string& native);

// As ReadRegularFile, with the file's version while it was read; nothing
// either when the file changed while it was read.
std::optional<std::pair<Bytes, FileVersion>> ReadRegularFileAndVersion(const std::string& native,
                                                                     std::size_t limit);

// The read-ahead's reads on POSIX systems: the two above, and the real-time
// clock that the file systems' times are kept on.
extern const ReadAheadReads kPosixReadAheadReads;

}  // namespace tq::platform
