// The picture files a process has refused as damaged, remembered by content,
// so that the same bytes (the same file asked for again, or a copy of it under
// another name) are refused at once instead of decoded again.
#pragma once

#include <cstdint>
#include <mutex>
#include <set>
#include <tuple>

#include "platform/platform.h"

namespace tq::platform {

class RefusedPictures {
 public:
  using Kind = Graphics::PictureKind;
  bool known(Kind kind, const Bytes& bytes) const;
  void remember(Kind kind, const Bytes& bytes);

  // A process that reads thousands of different damaged files keeps only the
  // first ones; the rest are decoded each time, as without this.
  static constexpr std::size_t kMaxRemembered = 4096;

 private:
  using Key = std::tuple<int, std::size_t, std::uint64_t>;  // kind, size, hash of the bytes
  static Key KeyOf(Kind kind, const Bytes& bytes);
  mutable std::mutex lock_;
  std::set<Key> refused_;
};

// The process's own, made on first use and never destroyed.
RefusedPictures& ProcessRefusedPictures();

}  // namespace tq::platform
