// Program files of the browser backend, read from the page's virtual file system.
// Limitations: names are matched byte for byte, case included. Depends on: POSIX (emscripten's).
#pragma once

#include "platform/platform.h"

namespace tq::platform {

class WebFiles final : public Files {
 public:
  std::optional<Bytes> readFile(const std::string& programPath, std::size_t limit) override;
  std::unique_ptr<FileReader> open(const std::string& programPath) override;
  std::string nativePath(const std::string& programPath) override;
};

}  // namespace tq::platform
