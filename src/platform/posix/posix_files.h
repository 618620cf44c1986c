// Program files on POSIX systems: the working directory, else the game's installed folder.
// Limitations: names are matched byte for byte, case included; regular files
// only. Depends on: POSIX, the standard library.
#pragma once

#include <mutex>
#include <optional>

#include "platform/kit/file_lookup.h"
#include "platform/platform.h"

namespace tq::platform {

// The folders of this process: the working directory; beside the executable,
// then the shared data folder of an installed game; the user's settings folder.
GameFolders ProcessGameFolders();

class PosixFiles final : public Files {
 public:
  // The process's folders; a missing picture folder is told on stderr.
  PosixFiles() = default;
  // The folders given (the browser's page, a test's root); whether a missing
  // picture folder is told on stderr as `sayMissingPictures` says.
  explicit PosixFiles(GameFolders folders, bool sayMissingPictures = false)
      : folders_(std::move(folders)), sayMissingPictures_(sayMissingPictures) {}

  std::optional<Bytes> readFile(const std::string& programPath, std::size_t limit) override;
  std::unique_ptr<FileReader> open(const std::string& programPath) override;
  std::string nativePath(const std::string& programPath) override;

 private:
  const FileLookup& lookup();

  std::optional<GameFolders> folders_;  // none: those of the process
  bool sayMissingPictures_ = true;
  std::once_flag looked_;
  std::optional<FileLookup> lookup_;
};

}  // namespace tq::platform
