/* The file lookup's look at the disk on Windows.
 *
 * Implements: FolderProbe through the C++ file-system library, which MinGW
 *   builds on the system's own calls; a folder holds a readable file when one
 *   of its regular, non-empty files opens and gives a byte. Two names are one
 *   folder when the volume's serial number and the file index that
 *   GetFileInformationByHandle gives for each agree: names alone differ by
 *   case, short (8.3) names, junctions and substituted drives.
 * Limitations: none beyond the library's; a folder that cannot be opened
 *   (no right to list it) is no folder to compare.
 * Dependencies: the C++ standard library (filesystem, fstream), kernel32.
 */
#include "platform/win32/win32_folder_probe.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

namespace tq::platform {
namespace {

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path.empty() ? "." : path, ec);
}

// The folder's identity on its volume, or nothing when it does not open as one.
std::optional<BY_HANDLE_FILE_INFORMATION> FolderIdentity(const std::string& path) {
  // FILE_FLAG_BACKUP_SEMANTICS opens a directory; no access asked, any sharing.
  const HANDLE h = CreateFileA(path.empty() ? "." : path.c_str(), 0,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool got = GetFileInformationByHandle(h, &info) != 0;
  CloseHandle(h);
  if (!got || !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return std::nullopt;
  return info;
}

bool SameFolder(const std::string& a, const std::string& b) {
  const std::optional<BY_HANDLE_FILE_INFORMATION> ia = FolderIdentity(a);
  const std::optional<BY_HANDLE_FILE_INFORMATION> ib = FolderIdentity(b);
  return ia && ib && ia->dwVolumeSerialNumber == ib->dwVolumeSerialNumber &&
         ia->nFileIndexHigh == ib->nFileIndexHigh && ia->nFileIndexLow == ib->nFileIndexLow;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

bool HoldsReadableFile(const std::string& folder) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc) || it->file_size(fileEc) == 0 || fileEc) continue;
    std::ifstream file(it->path(), std::ios::binary);
    if (file && file.get() != std::ifstream::traits_type::eof()) return true;
  }
  return false;
}

}  // namespace

// Constant-initialised: ready before any other start-up code asks for it.
constinit const FolderProbe kWin32FolderProbe{&IsFolder, &Exists, &HoldsReadableFile, &SameFolder};

}  // namespace tq::platform
