// Files and decoded pictures kept for the rest of the process, around a platform's own.
#include "platform/headless/remembering.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/kit/file_lookup.h"

namespace tq::platform {

namespace {

// What every remembering decorator of the process shares.
struct Remembered {
  std::mutex mutex;
  std::map<std::pair<std::string, std::size_t>, std::optional<Bytes>> files;  // by native path and limit
  std::map<std::pair<int, Bytes>, std::unique_ptr<Surface>> pictures;        // by kind and content
};
Remembered& TheRemembered() {
  static Remembered& r = *new Remembered;  // kept to the end, like what it holds
  return r;
}

std::unique_ptr<Surface> CopyOf(Graphics& g, const Surface& s) {
  std::unique_ptr<Surface> copy = g.createSurface(s.width(), s.height());
  g.copy(s, {0, 0, s.width(), s.height()}, *copy, 0, 0);
  return copy;
}

}  // namespace

std::optional<Bytes> RememberingFiles::readFile(const std::string& programPath, std::size_t limit) {
  if (IsTopLevel(programPath)) return inner_.readFile(programPath, limit);
  Remembered& r = TheRemembered();
  std::lock_guard lock(r.mutex);
  const auto key = std::make_pair(inner_.nativePath(programPath), limit);
  auto it = r.files.find(key);
  if (it == r.files.end()) it = r.files.emplace(key, inner_.readFile(programPath, limit)).first;
  return it->second;
}

std::unique_ptr<Surface> RememberingGraphics::decodePicture(PictureKind kind, const std::string& path, Bytes bytes) {
  Remembered& r = TheRemembered();
  std::lock_guard lock(r.mutex);
  const auto key = std::make_pair(static_cast<int>(kind), bytes);
  auto it = r.pictures.find(key);
  if (it == r.pictures.end()) {
    std::unique_ptr<Surface> decoded = inner_.decodePicture(kind, path, std::move(bytes));
    if (!decoded) return nullptr;  // damaged pictures are tried again, as the game would
    it = r.pictures.emplace(key, std::move(decoded)).first;
  }
  return CopyOf(inner_, *it->second);
}

}  // namespace tq::platform
