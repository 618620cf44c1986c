/* The program's files as the Win32 backend reads them.
 *
 * Implements: Files::readFile and Files::open with CreateFileA (read only,
 *   existing files only, no sharing while open), GetFileSize and ReadFile.
 *   The program's paths are Windows' own and stay relative to the working
 *   directory while it holds the game's `res` folder; started anywhere else
 *   (from the Start menu's search, by a double click inside the archive), the
 *   game takes its files from the folder of its .exe, and its settings file
 *   from the working directory if it has one, else from the player's own
 *   %APPDATA%\tq316-speed, else the installed default beside the .exe.
 *   Started in the folder of its .exe (the Start menu entry, a desktop
 *   shortcut, a double click on the .exe), the TQ316_ini.txt there is that
 *   installed default, and %APPDATA%\tq316-speed's goes first. When
 *   neither folder has the pictures, or the one found holds none that can be
 *   read, one line on stderr and a message box say where the game looked.
 *   Only disk files are read: a name that opens as anything else (a pipe, a
 *   console or another character device) is closed unread and treated like a
 *   missing file; directories do not open at all. Asked to, it reads the
 *   files the program is about to read ahead, on a thread of its own
 *   (win32_read_ahead.h); the message about missing pictures still comes at
 *   the first file the program itself asks for.
 * Limitations: readFile reads the file whole into memory; files of 4 GiB or
 *   more, and any above the caller's limit, are refused like unreadable ones.
 *   A file that another process holds open without sharing cannot be opened.
 * Dependencies: kernel32, user32 (the message box).
 */
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_folder_probe.h"
#include "platform/win32/win32_read_ahead.h"

#include <windows.h>

#include <cstdio>

namespace tq::platform {
namespace {

// Win32Files::Quietly's count on this thread.
thread_local int tQuiet = 0;

// What the files read ahead may hold at once: the game's own pictures take
// some 1.1 MB; larger ones are read at their moment.
constexpr std::size_t kReadAheadBudget = std::size_t{8} << 20;

// Closes the file on every way out.
struct FileHandle {
  HANDLE h;
  ~FileHandle() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
};

// The file opened for reading when it is a disk file, else an invalid handle.
HANDLE OpenDiskFile(const std::string& path) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_DISK) {
    CloseHandle(h);
    return INVALID_HANDLE_VALUE;
  }
  return h;
}

class Win32FileReader final : public FileReader {
 public:
  explicit Win32FileReader(HANDLE h) : file_{h} {}
  std::size_t read(std::uint8_t* to, std::size_t n) override {
    DWORD got = 0;
    const DWORD want = n > 0x40000000u ? 0x40000000u : static_cast<DWORD>(n);
    if (want == 0 || !ReadFile(file_.h, to, want, &got, nullptr)) return 0;
    return got;
  }

 private:
  FileHandle file_;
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
    // An installed game's folder needs administrator rights to edit: a
    // player's own settings live in %APPDATA%\tq316-speed.
    folders.userSettingsDir = UserSettingsDir(
        SettingsHome::Windows,
        [](const char* name) -> std::optional<std::string> {
          char value[MAX_PATH];
          const DWORD length = GetEnvironmentVariableA(name, value, MAX_PATH);
          if (length == 0 || length >= MAX_PATH) return std::nullopt;
          return std::string(value, length);
        },
        '\\');
    lookup_.emplace(std::move(folders), '\\', kWin32FolderProbe);
  });
  return *lookup_;
}

Win32Files::Quietly::Quietly() { ++tQuiet; }
Win32Files::Quietly::~Quietly() { --tQuiet; }

const FileLookup& Win32Files::lookupAndTell() {
  lookup();
  if (tQuiet > 0) return *lookup_;
  std::call_once(told_, [this] {
    if (!lookup_->picturesFound()) {
      const std::string message = lookup_->missingPicturesMessage();
      // The line goes to stderr for whoever reads it, but a Windows player
      // started the game from Explorer or the Start menu and sees no stderr
      // (or one that an inherited handle sends to a file): the message box is
      // what they see.
      const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
      if (err != nullptr && err != INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "%s\n", message.c_str());
        std::fflush(stderr);
      }
      MessageBoxA(nullptr, message.c_str(), "TQ-316 SPEED", MB_OK | MB_ICONWARNING);
    }
  });
  return *lookup_;
}

std::string Win32Files::nativePath(const std::string& programPath) {
  return lookupAndTell().nativePath(programPath);
}

void Win32Files::readAhead(const std::vector<std::string>& programPaths, std::size_t limit) {
  std::call_once(readingAhead_, [&] {
    auto early = std::make_unique<ReadAhead>(
        programPaths, [this](const std::string& path) { return lookup().nativePath(path); }, limit,
        kReadAheadBudget, kWin32ReadAheadReads);
    if (early->started()) readAhead_ = std::move(early);
  });
}

std::optional<Bytes> Win32Files::readFile(const std::string& programPath, std::size_t limit) {
  const std::string native = nativePath(programPath);
  if (readAhead_) {
    if (std::optional<Bytes> early = readAhead_->take(programPath, native, limit)) return early;
  }
  FileHandle file{OpenDiskFile(native)};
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

std::unique_ptr<FileReader> Win32Files::open(const std::string& programPath) {
  HANDLE h = OpenDiskFile(nativePath(programPath));
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<Win32FileReader>(h);
}

}  // namespace tq::platform
