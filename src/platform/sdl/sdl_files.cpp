/* Program files of the SDL backend.
 *
 * Implements: Files over the C++ standard library. The program names its files
 *   with backslashes, relative to the working directory; here they become
 *   forward slashes and stay relative while the working directory holds the
 *   game's `res` folder. Started anywhere else (a menu entry, a file manager),
 *   the game takes its files from beside the executable (a build folder, an
 *   unpacked archive) or from the shared data folder of an installed game, and
 *   its settings file from the working directory, the user's settings folder
 *   ($XDG_CONFIG_HOME/tq316-speed, by default ~/.config/tq316-speed) or the
 *   installed default, in that order. When no folder has the pictures, one
 *   line on stderr says where the game looked.
 * Limitations: names are taken byte for byte, so the file system's names must
 *   match the data files' spelling, case included. Only regular files are read.
 *   The folders are looked at once, at the first file the game asks for.
 * Dependencies: the C++ standard library only; /proc/self/exe for the
 *   executable's folder.
 */
#include "platform/sdl/sdl_files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#ifndef TQ_DATA_DIR_FROM_BIN
#define TQ_DATA_DIR_FROM_BIN "../share/tq316-speed"
#endif

namespace tq::platform {

std::string NativeProgramPath(const std::string& programPath) {
  std::string path = programPath;
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

GameFolders ProcessGameFolders() {
  GameFolders folders;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.has_parent_path()) {
    const std::filesystem::path dir = exe.parent_path();
    folders.installDirs.push_back(dir.string());
    folders.installDirs.push_back((dir / TQ_DATA_DIR_FROM_BIN).lexically_normal().string());
  }
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  // The base directory rules ignore a relative XDG_CONFIG_HOME.
  if (config != nullptr && config[0] == '/') {
    folders.userSettingsDir = std::string(config) + "/tq316-speed";
  } else if (home != nullptr && home[0] != '\0') {
    folders.userSettingsDir = std::string(home) + "/.config/tq316-speed";
  }
  return folders;
}

const FileLookup& SdlFiles::lookup() {
  std::call_once(looked_, [this] {
    lookup_.emplace(folders_ ? *folders_ : ProcessGameFolders(), '/');
    if (!lookup_->picturesFound()) std::fprintf(stderr, "%s\n", lookup_->missingPicturesMessage().c_str());
  });
  return *lookup_;
}

std::optional<Bytes> SdlFiles::readFile(const std::string& programPath, std::size_t limit) {
  const std::filesystem::path path = nativePath(programPath);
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
  return lookup().nativePath(programPath);
}

}  // namespace tq::platform
