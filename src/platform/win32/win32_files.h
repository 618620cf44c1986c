// The program's files as the Win32 backend reads them.
#pragma once

#include <mutex>
#include <optional>

#include "platform/kit/file_lookup.h"
#include "platform/platform.h"

namespace tq::platform {

// Each public call resolves its path through one folder lookup, made on first use and kept for the
// object's life.
class Win32Files final : public Files {
 public:
  std::optional<Bytes> readFile(const std::string& programPath, std::size_t limit) override;
  std::unique_ptr<FileReader> open(const std::string& programPath) override;
  std::string nativePath(const std::string& programPath) override;

 private:
  const FileLookup& lookup();

  std::once_flag looked_;
  // Empty until the first lookup() fills it under looked_, so reach it only through lookup().
  std::optional<FileLookup> lookup_;
};

}  // namespace tq::platform
