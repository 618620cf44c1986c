/* The program's files as the Win32 backend reads them.
 *
 * Implements: Files::readFile and Files::open with CreateFileA (read only,
 *   existing files only, no sharing while open), GetFileSize and ReadFile;
 *   nativePath is the program's path unchanged, since its backslashes are
 *   Windows' own. Only disk files are read: a name that opens as anything else
 *   (a pipe, a console or another character device) is closed unread and
 *   treated like a missing file; directories do not open at all.
 * Limitations: readFile reads the file whole into memory; files of 4 GiB or
 *   more, and any above the caller's limit, are refused like unreadable ones.
 *   A file that another process holds open without sharing cannot be opened.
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

// The file opened for reading when it is a disk file, else an invalid handle.
HANDLE OpenDiskFile(const std::string& path) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_DISK) {
    CloseHandle(h);
    return INVALID_HANDLE_VALUE;
  }
  return h;
}

class Win32FileReader final : public FileReader {
 public:
  explicit Win32FileReader(HANDLE h) : file_{h} {}
  std::size_t read(std::uint8_t* to, std::size_t n) override {
    DWORD got = 0;
    const DWORD want = n > 0x40000000u ? 0x40000000u : static_cast<DWORD>(n);
    if (want == 0 || !ReadFile(file_.h, to, want, &got, nullptr)) return 0;
    return got;
  }

 private:
  FileHandle file_;
};

}  // namespace

std::optional<Bytes> Win32Files::readFile(const std::string& programPath, std::size_t limit) {
  FileHandle file{OpenDiskFile(programPath)};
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

std::unique_ptr<FileReader> Win32Files::open(const std::string& programPath) {
  HANDLE h = OpenDiskFile(programPath);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<Win32FileReader>(h);
}

}  // namespace tq::platform
