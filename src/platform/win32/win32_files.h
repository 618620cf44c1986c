// The program's files as the Win32 backend reads them.
#pragma once

#include <mutex>
#include <optional>

#include "platform/kit/file_lookup.h"
#include "platform/kit/read_ahead.h"
#include "platform/platform.h"

namespace tq::platform {

class Win32Files final : public Files {
 public:
  std::optional<Bytes> readFile(const std::string& programPath, std::size_t limit) override;
  std::unique_ptr<FileReader> open(const std::string& programPath) override;
  std::string nativePath(const std::string& programPath) override;
  // On a thread of its own (kit/read_ahead.h).
  void readAhead(const std::vector<std::string>& programPaths, std::size_t limit) override;

  // While one lives, files read on its thread say nothing of missing
  // pictures: for the window's look at the settings before the window
  // exists, which must not move the message before the window.
  class Quietly {
   public:
    Quietly();
    ~Quietly();
    Quietly(const Quietly&) = delete;
    Quietly& operator=(const Quietly&) = delete;
  };

 private:
  // The folders, looked at once; told about only at the first file the
  // program itself asks for.
  const FileLookup& lookup();
  const FileLookup& lookupAndTell();

  std::once_flag looked_, told_;
  std::optional<FileLookup> lookup_;
  std::once_flag readingAhead_;
  std::unique_ptr<ReadAhead> readAhead_;
};

}  // namespace tq::platform
