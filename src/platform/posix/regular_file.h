// Reading files on POSIX systems, regular files only, without ever blocking on
// what a name turns out to be; shared by the POSIX backends (headless, SDL, the browser).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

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

// What tells one content of a file from another without reading it: the same
// file (device and inode), its size and its last modification and change
// times. A write moves the change time, a file put in its place has another
// inode.
struct FileVersion {
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
  std::int64_t changedSeconds = 0, changedNanoseconds = 0;
  bool operator==(const FileVersion&) const = default;
};

// The version of the regular file at the native path, looked at by its name
// (nothing is opened); none for anything else.
std::optional<FileVersion> RegularFileVersion(const std::string& native);

// As ReadRegularFile, with the file's version while it was read; nothing
// either when the file changed while it was read.
std::optional<std::pair<Bytes, FileVersion>> ReadRegularFileAndVersion(const std::string& native,
                                                                     std::size_t limit);

}  // namespace tq::platform
