/* The read-ahead's reads of the Win32 backend.
 *
 * Implements: kWin32ReadAheadReads. A file's name is looked at first
 *   (GetFileAttributesExA: nothing is opened, and under Wine no request goes
 *   to its server), and only a plain file (no folder, device or reparse
 *   point) is opened, as Win32Files opens its files (read only, no sharing),
 *   checked to be a disk file (GetFileType), read whole and closed; its
 *   version is looked at again by name, and a file whose version moved while
 *   it was read is not kept.
 * Limitations: the name tells no file identity: a file put in its place with
 *   the same size and times is taken for it. Times are the file system's
 *   (FAT keeps them to two seconds; see ReadAhead::kSettledNs).
 * Dependencies: kernel32.
 */
#include "platform/win32/win32_read_ahead.h"

#include <windows.h>

namespace tq::platform {
namespace {

constexpr DWORD kNotPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT;

// 100 ns since 1601, as nanoseconds.
std::int64_t Nanoseconds(const FILETIME& t) {
  const std::uint64_t ticks = (std::uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime;
  return static_cast<std::int64_t>(ticks) * 100;
}

std::optional<FileVersion> VersionByName(const std::string& native) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (native.empty() || !GetFileAttributesExA(native.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & kNotPlain) != 0) {
    return std::nullopt;
  }
  FileVersion v;
  v.size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
  v.modifiedNs = Nanoseconds(data.ftLastWriteTime);
  v.changedNs = Nanoseconds(data.ftCreationTime);
  return v;
}

std::optional<std::pair<Bytes, FileVersion>> ReadDiskFile(const std::string& native, std::size_t limit) {
  const std::optional<FileVersion> before = VersionByName(native);
  if (!before || before->size > limit) return std::nullopt;
  HANDLE h = CreateFileA(native.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  Bytes bytes;
  bool whole = GetFileType(h) == FILE_TYPE_DISK;
  if (whole) {
    bytes.resize(static_cast<std::size_t>(before->size));
    DWORD done = 0;
    while (whole && done < bytes.size()) {
      DWORD got = 0;
      whole = ReadFile(h, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &got, nullptr) && got > 0;
      done += got;
    }
  }
  CloseHandle(h);
  if (!whole || VersionByName(native) != before) return std::nullopt;
  return std::make_pair(std::move(bytes), *before);
}

std::int64_t SystemTimeNow() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return Nanoseconds(now);
}

}  // namespace

const ReadAheadReads kWin32ReadAheadReads{&ReadDiskFile, &VersionByName, &SystemTimeNow};

}  // namespace tq::platform
