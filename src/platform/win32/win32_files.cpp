/* The program's files as the Win32 backend reads them.
 *
 * Implements: Files::readFile with CreateFileA (read only, existing files
 *   only, no sharing while open), GetFileSize and ReadFile. The program's
 *   paths are Windows' own and stay relative to the working directory while it
 *   holds the game's `res` folder; started anywhere else (from the Start menu's
 *   search, by a double click inside the archive), the game takes its files
 *   from the folder of its .exe, and its settings file from the working
 *   directory if it has one, else from beside the .exe. When neither folder
 *   has the pictures, one line on stderr (or, with no console, a message box)
 *   says where the game looked.
 * Limitations: the file is read whole into memory; files of 4 GiB or more, and
 *   any above the caller's limit, are refused like unreadable ones. A file that
 *   another process holds open without sharing cannot be opened.
 * Dependencies: kernel32, user32 (the message box).
 */
#include "platform/win32/win32_files.h"

#include <windows.h>

#include <cstdio>

namespace tq::platform {
namespace {

// Closes the file on every way out.
struct FileHandle {
  HANDLE h;
  ~FileHandle() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
};

}  // namespace

const FileLookup& Win32Files::lookup() {
  std::call_once(looked_, [this] {
    GameFolders folders;
    char exe[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH);
    if (n > 0 && n < MAX_PATH) {
      std::string dir(exe, n);
      const std::size_t slash = dir.find_last_of("\\/");
      if (slash != std::string::npos) folders.installDirs.push_back(dir.substr(0, slash));
    }
    lookup_.emplace(std::move(folders), '\\');
    if (!lookup_->picturesFound()) {
      const std::string message = lookup_->missingPicturesMessage();
      // Started from Explorer or the Start menu the game has no console, and
      // a line on stderr would go nowhere: then it says so in a message box.
      if (GetStdHandle(STD_ERROR_HANDLE) != nullptr) {
        std::fprintf(stderr, "%s\n", message.c_str());
      } else {
        MessageBoxA(nullptr, message.c_str(), "TQ-316 SPEED", MB_OK | MB_ICONWARNING);
      }
    }
  });
  return *lookup_;
}

std::string Win32Files::nativePath(const std::string& programPath) {
  return lookup().nativePath(programPath);
}

std::optional<Bytes> Win32Files::readFile(const std::string& programPath, std::size_t limit) {
  FileHandle file{CreateFileA(nativePath(programPath).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)};
  if (file.h == INVALID_HANDLE_VALUE) return std::nullopt;
  DWORD high = 0;
  DWORD size = GetFileSize(file.h, &high);
  if (size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return std::nullopt;
  if (high != 0 || size > limit) return std::nullopt;
  Bytes bytes(size);
  DWORD done = 0;
  while (done < size) {
    DWORD got = 0;
    if (!ReadFile(file.h, bytes.data() + done, size - done, &got, nullptr) || got == 0) {
      return std::nullopt;  // the file shrank or failed under us
    }
    done += got;
  }
  return bytes;
}

}  // namespace tq::platform
