/* The program's files as the Win32 backend reads them.
 *
 * Implements: Files::readFile with CreateFileA (read only, existing files
 *   only, no sharing while open), GetFileSize and ReadFile; nativePath is the
 *   program's path unchanged, since its backslashes are Windows' own.
 * Limitations: the file is read whole into memory; files of 4 GiB or more, and
 *   any above the caller's limit, are refused like unreadable ones. A file that
 *   another process holds open without sharing cannot be opened.
 * Dependencies: kernel32.
 */
#include "platform/win32/win32_files.h"

#include <windows.h>

namespace tq::platform {
namespace {

// Closes the file on every way out.
struct FileHandle {
  HANDLE h;
  ~FileHandle() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
};

}  // namespace

std::optional<Bytes> Win32Files::readFile(const std::string& programPath, std::size_t limit) {
  FileHandle file{CreateFileA(programPath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)};
  if (file.h == INVALID_HANDLE_VALUE) return std::nullopt;
  DWORD high = 0;
  DWORD size = GetFileSize(file.h, &high);
  if (size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return std::nullopt;
  if (high != 0 || size > limit) return std::nullopt;
  Bytes bytes(size);
  DWORD done = 0;
  while (done < size) {
    DWORD got = 0;
    if (!ReadFile(file.h, bytes.data() + done, size - done, &got, nullptr) || got == 0) {
      return std::nullopt;  // the file shrank or failed under us
    }
    done += got;
  }
  return bytes;
}

}  // namespace tq::platform
