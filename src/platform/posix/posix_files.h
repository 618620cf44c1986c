// Program files on POSIX systems: the working directory, else the game's installed folder.
// Limitations: names are matched byte for byte, case included; regular files
// only. Depends on: POSIX, the standard library.
#pragma once

#include <mutex>
#include <optional>

#include "platform/kit/file_lookup.h"
#include "platform/platform.h"
#include "platform/kit/read_ahead.h"

namespace tq::platform {

// The folders of this process: the working directory; beside the executable,
// then the shared data folder of an installed game; the user's settings folder.
GameFolders ProcessGameFolders();

class PosixFiles final : public Files {
 public:
  // The process's folders; a missing picture folder is told on stderr. With
  // `readsAhead`, readAhead reads the files it is given on a thread of its own.
  explicit PosixFiles(bool readsAhead = false) : readsAhead_(readsAhead) {}
  // The folders given (the browser's page, a test's root); whether a missing
  // picture folder is told on stderr as `sayMissingPictures` says.
  explicit PosixFiles(GameFolders folders, bool sayMissingPictures = false, bool readsAhead = false)
      : folders_(std::move(folders)), sayMissingPictures_(sayMissingPictures), readsAhead_(readsAhead) {}
  ~PosixFiles() override;

  std::optional<Bytes> readFile(const std::string& programPath, std::size_t limit) override;
  std::unique_ptr<FileReader> open(const std::string& programPath) override;
  std::string nativePath(const std::string& programPath) override;
  void readAhead(const std::vector<std::string>& programPaths, std::size_t limit) override;

  // What the reading ahead handed over so far (0 when it never started).
  std::size_t readAheadHandedOver();
  // For tests: waits until the reading ahead has finished, if it started.
  void waitForReadAhead();

 private:
  // The folders, looked at once; told about (when missing pictures are told)
  // only at the first file the program itself asks for.
  const FileLookup& lookup();
  const FileLookup& lookupAndTell();

  std::optional<GameFolders> folders_;  // none: those of the process
  bool sayMissingPictures_ = true;
  bool readsAhead_ = false;
  std::once_flag looked_, told_;
  std::optional<FileLookup> lookup_;
  std::once_flag readingAhead_;
  std::unique_ptr<ReadAhead> readAhead_;
};

}  // namespace tq::platform
