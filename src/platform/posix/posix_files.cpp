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
 *   installed default, in that order. Started in a folder it was installed
 *   with (the build folder, the shared data folder), the TQ316_ini.txt there
 *   is that installed default, and the user's settings go first. When no
 *   folder has the pictures, or the one found holds none that can be read,
 *   one line on stderr says where the game looked. Asked to, it reads the
 *   files the program is about to read ahead, on a thread of its own
 *   (kit/read_ahead.h), unless the address space is short; the line about
 *   missing pictures still comes at the first file the program itself asks for.
 * Limitations: names are taken byte for byte, so the file system's names must
 *   match the data files' spelling, case included. Only regular files are read,
 *   checked without blocking before anything is read (platform/posix). The
 *   folders are looked at once, at the first file the game asks for.
 *   The browser and the headless backend name their folders themselves (the
 *   page's file system, a test's root folder) and stay quiet about pictures.
 * Dependencies: POSIX; /proc/self/exe for the executable's folder.
 */
#include "platform/posix/posix_files.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/posix/address_space.h"
#include "platform/posix/posix_folder_probe.h"
#include "platform/posix/regular_file.h"

#ifndef TQ_DATA_DIR_FROM_BIN
#define TQ_DATA_DIR_FROM_BIN "../share/tq316-speed"
#endif

namespace tq::platform {
namespace {

// What the files read ahead may hold at once: the game's own pictures take
// some 1.1 MB; larger ones are read at their moment.
constexpr std::size_t kReadAheadBudget = std::size_t{8} << 20;
// The address space that must be left, where it is limited, to read ahead:
// what the start-up needs without it (some 22 MiB, see the SDL backend), the
// budget, the thread's stack (8 MiB), and the 64 MiB that the C library's
// allocator may set aside for the thread, with room to spare.
constexpr std::uint64_t kRoomToReadAhead = std::uint64_t{128} << 20;

// The executable's folder; "" when the system does not say.
std::string ExecutableFolder() {
  std::vector<char> path(4096);
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return "";
  const std::string exe(path.data(), static_cast<std::size_t>(n));
  const std::size_t slash = exe.find_last_of('/');
  return slash == std::string::npos ? "" : exe.substr(0, slash == 0 ? 1 : slash);
}

// `relative` ("../share/tq316-speed") taken from the absolute folder `dir`,
// each ".." dropping a name, so that messages name the folder plainly.
std::string FolderFrom(std::string dir, const std::string& relative) {
  std::size_t at = 0;
  while (at <= relative.size()) {
    const std::size_t end = std::min(relative.find('/', at), relative.size());
    const std::string part = relative.substr(at, end - at);
    if (part == "..") {
      const std::size_t slash = dir.find_last_of('/');
      dir.erase(slash == 0 || slash == std::string::npos ? 1 : slash);
    } else if (!part.empty() && part != ".") {
      if (dir.back() != '/') dir += '/';
      dir += part;
    }
    at = end + 1;
  }
  return dir;
}

}  // namespace

GameFolders ProcessGameFolders() {
  GameFolders folders;
  const std::string dir = ExecutableFolder();
  if (!dir.empty()) {
    folders.installDirs.push_back(dir);
    folders.installDirs.push_back(FolderFrom(dir, TQ_DATA_DIR_FROM_BIN));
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

PosixFiles::~PosixFiles() = default;

const FileLookup& PosixFiles::lookup() {
  std::call_once(looked_, [this] { lookup_.emplace(folders_ ? *folders_ : ProcessGameFolders(), '/', kPosixFolderProbe); });
  return *lookup_;
}

const FileLookup& PosixFiles::lookupAndTell() {
  const FileLookup& found = lookup();
  std::call_once(told_, [this, &found] {
    if (sayMissingPictures_ && !found.picturesFound()) std::fprintf(stderr, "%s\n", found.missingPicturesMessage().c_str());
  });
  return found;
}

std::optional<Bytes> PosixFiles::readFile(const std::string& programPath, std::size_t limit) {
  const std::string native = nativePath(programPath);
  if (readAhead_) {
    if (std::optional<Bytes> early = readAhead_->take(programPath, native, limit)) return early;
  }
  return ReadRegularFile(native, limit);
}

std::unique_ptr<FileReader> PosixFiles::open(const std::string& programPath) {
  return OpenRegularFile(nativePath(programPath));
}

std::string PosixFiles::nativePath(const std::string& programPath) {
  return lookupAndTell().nativePath(programPath);
}

void PosixFiles::readAhead(const std::vector<std::string>& programPaths, std::size_t limit) {
  if (!readsAhead_) return;
  std::call_once(readingAhead_, [&] {
    // With little address space left, everything the start-up maps counts:
    // the game then reads each file at its moment, as it would anyway.
    if (const std::optional<std::uint64_t> left = AddressSpaceLeft(); left && *left < kRoomToReadAhead) return;
    auto early = std::make_unique<ReadAhead>(
        programPaths, [this](const std::string& path) { return lookup().nativePath(path); }, limit,
        kReadAheadBudget, kPosixReadAheadReads);
    if (early->started()) readAhead_ = std::move(early);
  });
}

std::size_t PosixFiles::readAheadHandedOver() { return readAhead_ ? readAhead_->handedOver() : 0; }

void PosixFiles::waitForReadAhead() {
  if (readAhead_) readAhead_->waitUntilDone();
}

}  // namespace tq::platform
