/* The file lookup's look at the disk on POSIX systems.
 *
 * Implements: FolderProbe with stat (one folder: the same device and inode),
 *   and for "holds a readable file" a walk of the folder (opendir/readdir)
 *   that opens only regular, non-empty files, and those without blocking
 *   (O_NONBLOCK), and reads one byte of the first.
 * Limitations: follows symbolic links, as the game's reads do. No descriptor
 *   left for a look ends the game with its line (see descriptors.h), rather
 *   than reading as a folder without pictures.
 * Dependencies: POSIX (stat, opendir, readdir, open, read, close). No C++
 *   file-system library: the browser build carries what this links.
 */
#include "platform/posix/posix_folder_probe.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/posix/descriptors.h"

namespace tq::platform {
namespace {

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.empty() ? "." : path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool SameFolder(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  return ::stat(a.empty() ? "." : a.c_str(), &sa) == 0 && ::stat(b.empty() ? "." : b.c_str(), &sb) == 0 &&
         S_ISDIR(sa.st_mode) && S_ISDIR(sb.st_mode) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool OneByteReads(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 && DescriptorsRanOut(errno)) EndForNoDescriptors();
  if (fd < 0) return false;
  char byte = 0;
  const bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::read(fd, &byte, 1) == 1;
  ::close(fd);
  return read;
}

bool HoldsReadableFile(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr && DescriptorsRanOut(errno)) EndForNoDescriptors();
  if (dir == nullptr) return false;
  bool found = false;
  while (!found) {
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) break;
    const std::string name = entry->d_name;
    if (name != "." && name != "..") found = OneByteReads(folder + '/' + name);
  }
  ::closedir(dir);
  return found;
}

}  // namespace

// Constant-initialised: ready before any other start-up code asks for it.
constinit const FolderProbe kPosixFolderProbe{&IsFolder, &Exists, &HoldsReadableFile, &SameFolder};

}  // namespace tq::platform
