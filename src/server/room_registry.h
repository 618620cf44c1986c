// The rooms of this node by their codes. Thread-safe: the HTTP sessions look
// codes up on their strands, the rooms remove themselves on theirs.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "room_host.h"

namespace tq::server {

class RoomRegistry {
 public:
  // A new room with a fresh code (a code in use is drawn again); nothing when
  // `limit` rooms are open already.
  std::shared_ptr<RoomHost> Make(net::io_context& context, const RoomClock& clock, char node, room::RoomRandom& random, size_t limit,
                                 RoomHost::EndedCallback ended);
  std::shared_ptr<RoomHost> Find(const std::string& code) const;
  void Remove(const std::string& code);
  size_t Count() const;
  std::vector<std::shared_ptr<RoomHost>> All() const;

 private:
  mutable std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<RoomHost>> rooms_;
};

}  // namespace tq::server
