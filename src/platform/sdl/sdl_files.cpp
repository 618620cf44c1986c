/* Program files of the SDL backend.
 *
 * Implements: Files over the C++ standard library. The program names its files
 *   with backslashes, relative to the working directory; here they become
 *   forward slashes and stay relative.
 * Limitations: names are taken byte for byte, so the file system's names must
 *   match the data files' spelling, case included. Only regular files are read.
 * Dependencies: the C++ standard library only.
 */
#include "platform/sdl/sdl_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace tq::platform {

std::string NativeProgramPath(const std::string& programPath) {
  std::string path = programPath;
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::optional<Bytes> SdlFiles::readFile(const std::string& programPath, std::size_t limit) {
  const std::filesystem::path path = NativeProgramPath(programPath);
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // The size is checked before anything is read, so that a huge file costs
  // nothing; file_size also refuses directories and other non-files.
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size > limit) return std::nullopt;
  Bytes bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) return std::nullopt;
  // A file that shrank since its size was taken gives what it still holds.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

std::string SdlFiles::nativePath(const std::string& programPath) {
  return NativeProgramPath(programPath);
}

}  // namespace tq::platform
