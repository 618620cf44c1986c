// Program files of the SDL backend, read from paths relative to the working directory.
// Limitations: names are matched byte for byte, case included; regular files
// only. Depends on: POSIX.
#pragma once

#include "platform/platform.h"

namespace tq::platform {

// "res\chr\c065.g_" -> "res/chr/c065.g_".
std::string NativeProgramPath(const std::string& programPath);

class SdlFiles final : public Files {
 public:
  std::optional<Bytes> readFile(const std::string& programPath, std::size_t limit) override;
  std::unique_ptr<FileReader> open(const std::string& programPath) override;
  std::string nativePath(const std::string& programPath) override;
};

}  // namespace tq::platform
