// A FileReader over bytes in memory: files that a backend or a test holds itself.
#pragma once

#include <algorithm>
#include <cstring>

#include "platform/platform.h"

namespace tq::platform {

class BytesReader final : public FileReader {
 public:
  explicit BytesReader(Bytes bytes) : bytes_(std::move(bytes)) {}
  std::size_t read(std::uint8_t* to, std::size_t n) override {
    n = std::min(n, bytes_.size() - at_);
    if (n > 0) std::memcpy(to, bytes_.data() + at_, n);
    at_ += n;
    return n;
  }

 private:
  Bytes bytes_;
  std::size_t at_ = 0;
};

}  // namespace tq::platform
