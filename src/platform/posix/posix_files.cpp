/* Program files on POSIX systems, for the SDL, browser and headless backends.
 *
 * Implements: Files over POSIX files, through FileLookup. The program names its files
 *   with backslashes, relative to the working directory; here they become
 *   forward slashes and stay relative while the working directory holds the
 *   game's `res` folder. Started anywhere else (a menu entry, a file manager),
 *   the game takes its files from beside the executable (a build folder, an
 *   unpacked archive) or from the shared data folder of an installed game, and
 *   its settings file from the working directory, the user's settings folder
 *   ($XDG_CONFIG_HOME/tq316-speed, by default ~/.config/tq316-speed) or the
 *   installed default, in that order. When no folder has the pictures, or the
 *   one found holds none that can be read, one line on stderr says where the
 *   game looked.
 * Limitations: names are taken byte for byte, so the file system's names must
 *   match the data files' spelling, case included. Only regular files are read,
 *   checked without blocking before anything is read (platform/posix). The
 *   folders are looked at once, at the first file the game asks for.
 *   The browser and the headless backend name their folders themselves (the
 *   page's file system, a test's root folder) and stay quiet about pictures.
 * Dependencies: POSIX; /proc/self/exe for the executable's folder.
 */
#include "platform/posix/posix_files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/posix/regular_file.h"

#ifndef TQ_DATA_DIR_FROM_BIN
#define TQ_DATA_DIR_FROM_BIN "../share/tq316-speed"
#endif

namespace tq::platform {

GameFolders ProcessGameFolders() {
  GameFolders folders;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.has_parent_path()) {
    const std::filesystem::path dir = exe.parent_path();
    folders.installDirs.push_back(dir.string());
    folders.installDirs.push_back((dir / TQ_DATA_DIR_FROM_BIN).lexically_normal().string());
  }
  folders.userSettingsDir = UserSettingsDir(
      SettingsHome::Xdg,
      [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (value == nullptr) return std::nullopt;
        return std::string(value);
      },
      '/');
  return folders;
}

const FileLookup& PosixFiles::lookup() {
  std::call_once(looked_, [this] {
    lookup_.emplace(folders_ ? *folders_ : ProcessGameFolders(), '/');
    if (sayMissingPictures_ && !lookup_->picturesFound()) std::fprintf(stderr, "%s\n", lookup_->missingPicturesMessage().c_str());
  });
  return *lookup_;
}

std::optional<Bytes> PosixFiles::readFile(const std::string& programPath, std::size_t limit) {
  return ReadRegularFile(nativePath(programPath), limit);
}

std::unique_ptr<FileReader> PosixFiles::open(const std::string& programPath) {
  return OpenRegularFile(nativePath(programPath));
}

std::string PosixFiles::nativePath(const std::string& programPath) {
  return lookup().nativePath(programPath);
}

}  // namespace tq::platform
