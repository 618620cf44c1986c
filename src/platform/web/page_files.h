// The browser backend's files: the data file's own read in one call each,
// anything else through the POSIX files. Depends on: web_library.js, PosixFiles.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace tq::platform {

class PageFiles final : public Files {
 public:
  explicit PageFiles(Files& base) : base_(base) {}
  std::optional<Bytes> readFile(const std::string& programPath, std::size_t limit) override;
  std::unique_ptr<FileReader> open(const std::string& programPath) override { return base_.open(programPath); }
  std::string nativePath(const std::string& programPath) override { return base_.nativePath(programPath); }

 private:
  Files& base_;
};

}  // namespace tq::platform
