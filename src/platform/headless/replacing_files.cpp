// Files with some of the program's files replaced in memory, around a backend's own.
#include "platform/headless/replacing_files.h"

#include "platform/kit/bytes_reader.h"

namespace tq::platform {

// Paths are matched exactly as spelled: `res/a` and `res\a` are different entries. A second call
// for the same path overwrites the first.
void ReplacingFiles::replace(const std::string& programPath, std::optional<Bytes> content) {
  replaced_[programPath] = std::move(content);
}

std::optional<Bytes> ReplacingFiles::readFile(const std::string& programPath, std::size_t limit) {
  if (auto it = replaced_.find(programPath); it != replaced_.end()) {
    // A replacement larger than `limit` reads as missing; one of exactly `limit` bytes is
    // returned.
    if (it->second && it->second->size() > limit) return std::nullopt;
    return it->second;
  }
  return inner_.readFile(programPath, limit);
}

std::unique_ptr<FileReader> ReplacingFiles::open(const std::string& programPath) {
  if (auto it = replaced_.find(programPath); it != replaced_.end()) {
    if (!it->second) return nullptr;
    // The reader gets its own copy, so a later replace() does not disturb one already open.
    return std::make_unique<BytesReader>(*it->second);
  }
  return inner_.open(programPath);
}

}  // namespace tq::platform
