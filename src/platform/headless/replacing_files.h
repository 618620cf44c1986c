// Files with some of the program's files replaced in memory, around a backend's own (as remembering.h keeps them).
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace tq::platform {

// Reads through `inner`, except the files replaced here: their content, or
// missing when replaced by nullopt. Replacements go by the program's path,
// before any lookup of folders.
class ReplacingFiles final : public Files {
 public:
  explicit ReplacingFiles(Files& inner) : inner_(inner) {}

  std::optional<Bytes> readFile(const std::string& programPath, std::size_t limit) override;
  std::unique_ptr<FileReader> open(const std::string& programPath) override;
  std::string nativePath(const std::string& programPath) override { return inner_.nativePath(programPath); }

  // Replaces a file of the program by `content`; nullopt makes it missing.
  void replace(const std::string& programPath, std::optional<Bytes> content);

 private:
  Files& inner_;
  std::map<std::string, std::optional<Bytes>> replaced_;
};

}  // namespace tq::platform
