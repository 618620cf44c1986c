// Where the game's files are: the working directory, else the folder it was installed with.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tq::platform {

// The places a backend offers, in the order they are tried.
struct GameFolders {
  std::string workingDir;                // "" keeps paths relative to the working directory
  std::vector<std::string> installDirs;  // the folders the game may have been installed with
  std::string userSettingsDir;           // the user's own settings folder; "" where there is none
};

// Where each system keeps a user's own settings.
enum class SettingsHome {
  Xdg,      // $XDG_CONFIG_HOME/tq316-speed (when absolute), else $HOME/.config/tq316-speed
  Windows,  // %APPDATA%\tq316-speed
};

// A variable of the environment, or nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// The user's settings folder as `home` keeps it; "" when the environment names none.
std::string UserSettingsDir(SettingsHome home, const EnvironmentLookup& env, char separator);

// How a lookup looks at the disk: the backend's own calls (posix/ and win32/
// have one each), so that the kit itself needs no file-system library.
struct FolderProbe {
  bool (*isFolder)(const std::string& path);  // "" is the working directory
  bool (*exists)(const std::string& path);
  // At least one regular file in the folder opens and is not empty; anything
  // else (a FIFO, a device, a folder) is passed over unopened, so that looking
  // cannot block.
  bool (*holdsReadableFile)(const std::string& folder);
  // The two names are one folder of the disk, however each is spelt (a link,
  // another case, a short name); false when either is no folder.
  bool (*sameFolder)(const std::string& a, const std::string& b);
};

// "res\chr\c065.g_" is in a folder; "TQ316_ini.txt" is a file of the top level.
inline bool IsTopLevel(const std::string& programPath) {
  return programPath.find_first_of("\\/") == std::string::npos;
}

// Turns the program's paths ("res\chr\c065.g_", "TQ316_ini.txt") into native
// ones. The working directory comes first, exactly as the program names its
// files: while it holds a `res` folder nothing else is looked at, unless it is
// one of the install folders itself (a Start menu entry or a double click
// starts the game in the folder of its executable), whose settings file is the
// installed default: the user's own settings go before it then. Without a
// `res` in the working directory the pictures and sounds are taken from the
// first install folder that has one, and a file of the top level (the
// settings file) from the working directory if it is there, else from the
// user's settings folder, else from that install folder.
class FileLookup {
 public:
  FileLookup(GameFolders folders, char separator, const FolderProbe& probe);

  std::string nativePath(const std::string& programPath) const;

  // False when no folder tried has the pictures (res/chr), or the one found
  // holds none that can be read: the game then starts with an empty window,
  // and the backend says so once.
  bool picturesFound() const { return picturesFound_; }
  // One line: where the game looked and what to do about it (the folders'
  // control characters written as \xNN).
  std::string missingPicturesMessage() const;

 private:
  std::string join(const std::string& dir, const std::string& programPath) const;

  GameFolders folders_;
  char separator_;
  FolderProbe probe_;
  bool useWorkingDir_ = true;  // the working directory has `res`, or nothing has
  bool inInstallDir_ = false;  // the working directory has `res` and is an install folder
  std::string dataDir_;        // where res\... is read from
  bool resFound_ = false;      // dataDir_ has a res folder
  bool picturesFound_ = false;
};

}  // namespace tq::platform
