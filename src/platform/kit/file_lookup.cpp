// Where the game's files are: the working directory, else the folder it was installed with.
#include "platform/kit/file_lookup.h"

#include <algorithm>

#include "platform/kit/printable.h"

namespace tq::platform {

// A variable that is set but empty counts as unset. `folder` already starts with the separator, so
// with '/' a HOME of "/home/u" gives "/home/u/.config/tq316-speed".
std::string UserSettingsDir(SettingsHome home, const EnvironmentLookup& env, char separator) {
  const std::string folder = std::string(1, separator) + "tq316-speed";
  if (home == SettingsHome::Windows) {
    const std::optional<std::string> appData = env("APPDATA");
    return appData && !appData->empty() ? *appData + folder : "";
  }
  // The base directory rules ignore a relative XDG_CONFIG_HOME.
  const std::optional<std::string> config = env("XDG_CONFIG_HOME");
  if (config && !config->empty() && config->front() == '/') return *config + folder;
  const std::optional<std::string> userHome = env("HOME");
  if (userHome && !userHome->empty()) return *userHome + separator + ".config" + folder;
  return "";
}

// The disk is probed for the folders once, here; later calls build on the flags and `dataDir_`.
// `dataDir_` is copied from `folders_`, since the parameter has been moved from by then, so
// `folders_` must stay declared before it.
FileLookup::FileLookup(GameFolders folders, char separator, const FolderProbe& probe)
    : folders_(std::move(folders)), separator_(separator), probe_(probe), dataDir_(folders_.workingDir) {
  if (probe_.isFolder(join(folders_.workingDir, "res"))) {
    for (const std::string& dir : folders_.installDirs) {
      if (!dir.empty() && probe_.sameFolder(folders_.workingDir, dir)) inInstallDir_ = true;
    }
  } else {
    for (const std::string& dir : folders_.installDirs) {
      // An empty name would mean the working directory, which has just been found without `res`.
      if (!dir.empty() && probe_.isFolder(join(dir, "res"))) {
        useWorkingDir_ = false;
        dataDir_ = dir;
        break;
      }
    }
  }
  // Still false when no folder had `res`: `dataDir_` is then the working directory.
  resFound_ = probe_.isFolder(join(dataDir_, "res"));
  picturesFound_ = resFound_ && probe_.holdsReadableFile(join(dataDir_, "res\\chr"));
}

// Both kinds of slash become the native separator, in `programPath` only: with '/', "/opt/g" and
// "res\chr" give "/opt/g/res/chr". An empty `dir` leaves the path relative.
std::string FileLookup::join(const std::string& dir, const std::string& programPath) const {
  std::string path = programPath;
  std::replace_if(path.begin(), path.end(), [](char c) { return c == '\\' || c == '/'; }, separator_);
  if (dir.empty()) return path;
  if (dir.back() == separator_ || dir.back() == '/') return dir + path;
  return dir + separator_ + path;
}

std::string FileLookup::nativePath(const std::string& programPath) const {
  // Past this line the name is of the top level, and either the working directory is an install
  // folder or `dataDir_` is one found in its place.
  if (!IsTopLevel(programPath) || (useWorkingDir_ && !inInstallDir_)) return join(dataDir_, programPath);
  // In an install folder the working directory's file is the installed
  // default, which comes last: it is join(dataDir_, ...) below.
  if (!inInstallDir_) {
    std::string path = join(folders_.workingDir, programPath);
    if (probe_.exists(path)) return path;
  }
  if (!folders_.userSettingsDir.empty()) {
    std::string path = join(folders_.userSettingsDir, programPath);
    if (probe_.exists(path)) return path;
  }
  // Returned without a probe, so the file may not exist. The probes above run at each call, so the
  // answer can change once a file appears.
  return join(dataDir_, programPath);
}

std::string FileLookup::missingPicturesMessage() const {
  std::string looked;
  auto named = [](const std::string& dir) { return dir.empty() ? std::string("the working directory") : dir; };
  // A res folder was found but its pictures are missing or unreadable: only
  // that folder is to blame.
  std::vector<std::string> dirs{named(resFound_ ? dataDir_ : folders_.workingDir)};
  for (const std::string& dir : folders_.installDirs) {
    if (!resFound_ && !dir.empty()) dirs.push_back(dir);
  }
  for (std::size_t i = 0; i < dirs.size(); ++i) {
    // Three folders read "a, b and c", two read "a and b".
    if (i > 0) looked += i + 1 == dirs.size() ? " and " : ", ";
    looked += dirs[i];
  }
  return "TQ-316 SPEED: no game pictures (res" + std::string(1, separator_) + "chr) in " + Printable(looked) +
         "; start the game in the folder that holds res, or reinstall it";
}

}  // namespace tq::platform
