// Pictures refused as damaged, by kind, size and a 64-bit hash of the bytes.
#include "platform/pixels/refused_pictures.h"

namespace tq::platform {

RefusedPictures::Key RefusedPictures::KeyOf(Kind kind, const Bytes& bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a
  for (std::uint8_t b : bytes) hash = (hash ^ b) * 0x100000001b3ull;
  return {static_cast<int>(kind), bytes.size(), hash};
}

bool RefusedPictures::known(Kind kind, const Bytes& bytes) const {
  {
    // Only bytes of a kind and size refused before can be known: the hash, a
    // pass over every byte of the file, is needed only then (every picture
    // of a start-up is asked about, and almost never is one refused).
    std::lock_guard<std::mutex> hold(lock_);
    const auto at = refused_.lower_bound(Key{static_cast<int>(kind), bytes.size(), 0});
    if (at == refused_.end() || std::get<0>(*at) != static_cast<int>(kind) ||
        std::get<1>(*at) != bytes.size()) {
      return false;
    }
  }
  const Key key = KeyOf(kind, bytes);
  std::lock_guard<std::mutex> hold(lock_);
  return refused_.count(key) != 0;
}

void RefusedPictures::remember(Kind kind, const Bytes& bytes) {
  const Key key = KeyOf(kind, bytes);
  std::lock_guard<std::mutex> hold(lock_);
  if (refused_.size() < kMaxRemembered) refused_.insert(key);
}

RefusedPictures& ProcessRefusedPictures() {
  static RefusedPictures& refused = *new RefusedPictures;
  return refused;
}

}  // namespace tq::platform
