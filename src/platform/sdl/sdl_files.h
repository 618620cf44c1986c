// Program files of the SDL backend: the working directory, else the game's installed folder.
// Limitations: names are matched byte for byte, case included; regular files
// only. Depends on: POSIX, the standard library.
#pragma once

#include <mutex>
#include <optional>

#include "platform/file_lookup.h"
#include "platform/platform.h"

namespace tq::platform {

// The folders of this process: the working directory; beside the executable,
// then the shared data folder of an installed game; the user's settings folder.
GameFolders ProcessGameFolders();

class SdlFiles final : public Files {
 public:
  SdlFiles() = default;
  explicit SdlFiles(GameFolders folders) : folders_(std::move(folders)) {}

  std::optional<Bytes> readFile(const std::string& programPath, std::size_t limit) override;
  std::unique_ptr<FileReader> open(const std::string& programPath) override;
  std::string nativePath(const std::string& programPath) override;

 private:
  const FileLookup& lookup();

  std::optional<GameFolders> folders_;  // none: those of the process
  std::once_flag looked_;
  std::optional<FileLookup> lookup_;
};

}  // namespace tq::platform
