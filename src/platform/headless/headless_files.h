// The headless backend's files: from a root folder (or the install folders it is given), with replacements in memory.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/file_lookup.h"
#include "platform/platform.h"

namespace tq::platform {

class HeadlessFiles final : public Files {
 public:
  explicit HeadlessFiles(GameFolders folders) : lookup_(std::move(folders), '/') {}

  std::optional<Bytes> readFile(const std::string& programPath, std::size_t limit) override;
  std::unique_ptr<FileReader> open(const std::string& programPath) override;
  std::string nativePath(const std::string& programPath) override;

  // Replaces a file of the program by `content`; nullopt makes it missing.
  void replace(const std::string& programPath, std::optional<Bytes> content);

 private:
  FileLookup lookup_;
  std::map<std::string, std::optional<Bytes>> replaced_;
};

}  // namespace tq::platform
