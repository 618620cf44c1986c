/* Program files of the SDL backend.
 *
 * Implements: Files over POSIX files. The program names its files with
 *   backslashes, relative to the working directory; here they become forward
 *   slashes and stay relative.
 * Limitations: names are taken byte for byte, so the file system's names must
 *   match the data files' spelling, case included. Only regular files are read,
 *   checked without blocking before anything is read (platform/posix).
 * Dependencies: POSIX.
 */
#include "platform/sdl/sdl_files.h"

#include <algorithm>

#include "platform/posix/regular_file.h"

namespace tq::platform {

std::string NativeProgramPath(const std::string& programPath) {
  std::string path = programPath;
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::optional<Bytes> SdlFiles::readFile(const std::string& programPath, std::size_t limit) {
  return ReadRegularFile(NativeProgramPath(programPath), limit);
}

std::unique_ptr<FileReader> SdlFiles::open(const std::string& programPath) {
  return OpenRegularFile(NativeProgramPath(programPath));
}

std::string SdlFiles::nativePath(const std::string& programPath) {
  return NativeProgramPath(programPath);
}

}  // namespace tq::platform
