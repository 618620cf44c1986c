// The headless backend's files: from a root folder (or the install folders it is given), with replacements in memory.
#include "platform/headless/headless_files.h"

#include "platform/bytes_reader.h"
#include "platform/posix/regular_file.h"

namespace tq::platform {

void HeadlessFiles::replace(const std::string& programPath, std::optional<Bytes> content) {
  replaced_[programPath] = std::move(content);
}

std::string HeadlessFiles::nativePath(const std::string& programPath) {
  return lookup_.nativePath(programPath);
}

std::optional<Bytes> HeadlessFiles::readFile(const std::string& programPath, std::size_t limit) {
  if (auto it = replaced_.find(programPath); it != replaced_.end()) {
    if (it->second && it->second->size() > limit) return std::nullopt;
    return it->second;
  }
  return ReadRegularFile(nativePath(programPath), limit);
}

std::unique_ptr<FileReader> HeadlessFiles::open(const std::string& programPath) {
  if (auto it = replaced_.find(programPath); it != replaced_.end()) {
    if (!it->second) return nullptr;
    return std::make_unique<BytesReader>(*it->second);
  }
  return OpenRegularFile(nativePath(programPath));
}

}  // namespace tq::platform
