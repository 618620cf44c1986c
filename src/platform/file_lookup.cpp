// Where the game's files are: the working directory, else the folder it was installed with.
#include "platform/file_lookup.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tq::platform {

namespace {

// An empty path stands for the current directory. The error_code overload turns a file system
// error into false instead of an exception.
bool IsDirectory(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path.empty() ? "." : path, ec);
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

}  // namespace

// Settles the data folder once: the working directory if it holds res, else the first non-empty
// install folder that does. If none does, the working directory stays in use.
FileLookup::FileLookup(GameFolders folders, char separator)
    : folders_(std::move(folders)), separator_(separator), dataDir_(folders_.workingDir) {
  if (!IsDirectory(join(folders_.workingDir, "res"))) {
    for (const std::string& dir : folders_.installDirs) {
      if (!dir.empty() && IsDirectory(join(dir, "res"))) {
        useWorkingDir_ = false;
        dataDir_ = dir;
        break;
      }
    }
  }
  picturesFound_ = IsDirectory(join(dataDir_, "res\\chr"));
}

// Turns both kinds of slash into the platform's separator, in programPath only; dir is kept as
// given. An empty dir leaves the path relative.
std::string FileLookup::join(const std::string& dir, const std::string& programPath) const {
  std::string path = programPath;
  std::replace_if(path.begin(), path.end(), [](char c) { return c == '\\' || c == '/'; }, separator_);
  if (dir.empty()) return path;
  if (dir.back() == separator_ || dir.back() == '/') return dir + path;
  return dir + separator_ + path;
}

std::string FileLookup::nativePath(const std::string& programPath) const {
  // Only top-level files of an installed game are searched for in several folders; all others come
  // straight from the data folder.
  if (useWorkingDir_ || !IsTopLevel(programPath)) return join(dataDir_, programPath);
  for (const std::string* dir : {&folders_.workingDir, &folders_.userSettingsDir}) {
    // An empty working directory is still a valid place to look, but an empty settings folder
    // means there is none. Comparing addresses tells the two apart.
    if (dir == &folders_.userSettingsDir && dir->empty()) continue;
    std::string path = join(*dir, programPath);
    if (Exists(path)) return path;
  }
  return join(dataDir_, programPath);
}

std::string FileLookup::missingPicturesMessage() const {
  std::string looked;
  std::vector<std::string> dirs{folders_.workingDir.empty() ? std::string("the working directory")
                                                            : folders_.workingDir};
  for (const std::string& dir : folders_.installDirs) {
    if (!dir.empty()) dirs.push_back(dir);
  }
  for (std::size_t i = 0; i < dirs.size(); ++i) {
    // Puts "and" before the last folder and commas before the others: three folders read "A, B and
    // C".
    if (i > 0) looked += i + 1 == dirs.size() ? " and " : ", ";
    looked += dirs[i];
  }
  return "TQ-316 SPEED: no game pictures (res" + std::string(1, separator_) + "chr) in " + looked +
         "; start the game in the folder that holds res, or reinstall it";
}

}  // namespace tq::platform
