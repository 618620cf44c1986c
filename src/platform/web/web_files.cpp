/* Program files of the browser backend.
 *
 * Implements: Files over emscripten's in-memory file system, which the page
 *   fills before the program starts: the pictures and beeps of a native build
 *   (preloaded from a data file, or embedded in the single-file build) and the
 *   settings file, whose text the page makes from its own settings. The working
 *   directory is the game's folder there; backslashes become slashes.
 * Limitations: nothing is ever written; only regular files are read
 *   (platform/posix, as on Linux).
 * Dependencies: POSIX files (emscripten's file system behind them).
 */
#include "platform/web/web_files.h"

#include <algorithm>

#include "platform/posix/regular_file.h"

namespace tq::platform {

std::string WebFiles::nativePath(const std::string& programPath) {
  std::string path = programPath;
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::optional<Bytes> WebFiles::readFile(const std::string& programPath, std::size_t limit) {
  return ReadRegularFile(nativePath(programPath), limit);
}

std::unique_ptr<FileReader> WebFiles::open(const std::string& programPath) {
  return OpenRegularFile(nativePath(programPath));
}

}  // namespace tq::platform
