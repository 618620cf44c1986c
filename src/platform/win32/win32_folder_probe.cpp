/* The file lookup's look at the disk on Windows.
 *
 * Implements: FolderProbe through the C++ file-system library, which MinGW
 *   builds on the system's own calls; a folder holds a readable file when one
 *   of its regular, non-empty files opens and gives a byte.
 * Limitations: none beyond the library's.
 * Dependencies: the C++ standard library (filesystem, fstream).
 */
#include "platform/win32/win32_folder_probe.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace tq::platform {
namespace {

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path.empty() ? "." : path, ec);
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
constinit const FolderProbe kWin32FolderProbe{&IsFolder, &Exists, &HoldsReadableFile};

}  // namespace tq::platform
