/* Program files of the browser backend.
 *
 * Implements: Files over emscripten's in-memory file system, which the page
 *   fills before the program starts: the pictures and beeps of a native build
 *   (preloaded from a data file, or embedded in the single-file build) and the
 *   settings file, whose text the page makes from its own settings. The working
 *   directory is the game's folder there; backslashes become slashes.
 * Limitations: nothing is ever written; only regular files are read.
 * Dependencies: the C library (emscripten's file system behind it).
 */
#include "platform/web/web_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace tq::platform {

std::string WebFiles::nativePath(const std::string& programPath) {
  std::string path = programPath;
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::optional<Bytes> WebFiles::readFile(const std::string& programPath, std::size_t limit) {
  const std::string path = nativePath(programPath);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
      static_cast<std::uint64_t>(info.st_size) > limit) {
    return std::nullopt;
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return std::nullopt;
  Bytes bytes(static_cast<std::size_t>(info.st_size));
  const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return std::nullopt;
  bytes.resize(got);
  return bytes;
}

}  // namespace tq::platform
