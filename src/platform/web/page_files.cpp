/* The browser backend's files.
 *
 * Implements: Files over the POSIX files of emscripten's in-memory file
 *   system, where the page's data file puts the game's pictures and beeps;
 *   a whole file of the data file is read in one call to the page's side,
 *   which keeps those files by path, instead of the file system's open, stat,
 *   read and close, each of which walks the path in JavaScript (the game reads
 *   some 260 files at its start, and that walking was a fifth of its start-up
 *   on the page).
 * Limitations: the files kept so are the data file's, which are regular and
 *   which nothing writes; a file the data file lacks (the settings file the
 *   page writes), and every file opened to be read in pieces, takes the POSIX
 *   files' way, which is also where the names are made native.
 * Dependencies: web_library.js, web_pre.js.
 */
#include "platform/web/page_files.h"

#include "platform/web/web_js.h"

namespace tq::platform {

std::optional<Bytes> PageFiles::readFile(const std::string& programPath, std::size_t limit) {
  const std::string path = base_.nativePath(programPath);
  const int size = tq_web_file_size(path.c_str());
  if (size < 0) return base_.readFile(programPath, limit);
  if (static_cast<std::size_t>(size) > limit) return std::nullopt;
  Bytes bytes(static_cast<std::size_t>(size));
  if (size > 0) tq_web_file_read(path.c_str(), bytes.data());
  return bytes;
}

}  // namespace tq::platform
