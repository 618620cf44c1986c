// Files and decoded pictures kept for the rest of the process, around a platform's own:
// for runs of thousands of games in one process (the soak), which then start up
// without reading and decoding the same 260 pictures each time.
#pragma once

#include "platform/platform.h"

namespace tq::platform {

// Keeps what `inner` reads of the game's folders (res\...), by native path and
// limit, shared by every RememberingFiles of the process: for games that all
// read the same files. Top-level files (the settings file) are read afresh; a
// file of the folders replaced in `inner` after it was kept still reads as
// kept, so the games that share them must all see the same folders.
class RememberingFiles final : public Files {
 public:
  explicit RememberingFiles(Files& inner) : inner_(inner) {}
  std::optional<Bytes> readFile(const std::string& programPath, std::size_t limit) override;
  std::unique_ptr<FileReader> open(const std::string& programPath) override { return inner_.open(programPath); }
  std::string nativePath(const std::string& programPath) override { return inner_.nativePath(programPath); }

 private:
  Files& inner_;
};

// Decodes each picture once per process (by kind and content) and hands out
// copies, made by `inner`, which must be of the same backend in every
// RememberingGraphics of the process.
class RememberingGraphics final : public Graphics {
 public:
  explicit RememberingGraphics(Graphics& inner) : inner_(inner) {}
  std::unique_ptr<Surface> createSurface(int w, int h) override { return inner_.createSurface(w, h); }
  void fillBlack(Surface& s) override { inner_.fillBlack(s); }
  bool copy(const Surface& src, Rect from, Surface& to, int dx, int dy) override {
    return inner_.copy(src, from, to, dx, dy);
  }
  std::unique_ptr<Surface> decodePicture(PictureKind kind, const std::string& path, Bytes bytes) override;

 private:
  Graphics& inner_;
};

}  // namespace tq::platform
