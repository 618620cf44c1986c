// The node's rooms.
#include "room_registry.h"

#include "room/secure_random.h"

namespace tq::server {

std::shared_ptr<RoomHost> RoomRegistry::Make(net::io_context& context, const RoomClock& clock, char node, room::RoomRandom& random,
                                             size_t limit, RoomHost::EndedCallback ended) {
  std::lock_guard lock(mutex_);
  // Counted under the same lock as the insertion below, so two calls at once cannot both take the
  // last place.
  if (rooms_.size() >= limit) return nullptr;
  std::string code;
  do {
    code = room::NewRoomCode(node);
  } while (rooms_.count(code));
  auto host = std::make_shared<RoomHost>(context, clock, code, random, std::move(ended));
  // From here the map shares ownership of the room until Remove is called with its code.
  rooms_.emplace(code, host);
  return host;
}

// The caller's share keeps the host alive even if the room is removed right after;
// RoomHost::OnOpen deals with a room that has ended by then.
std::shared_ptr<RoomHost> RoomRegistry::Find(const std::string& code) const {
  std::lock_guard lock(mutex_);
  auto it = rooms_.find(code);
  return it == rooms_.end() ? nullptr : it->second;
}

void RoomRegistry::Remove(const std::string& code) {
  std::lock_guard lock(mutex_);
  rooms_.erase(code);
}

size_t RoomRegistry::Count() const {
  std::lock_guard lock(mutex_);
  return rooms_.size();
}

// A copy, so the caller can go through the rooms without holding the lock that Make and Remove
// need.
std::vector<std::shared_ptr<RoomHost>> RoomRegistry::All() const {
  std::lock_guard lock(mutex_);
  std::vector<std::shared_ptr<RoomHost>> all;
  all.reserve(rooms_.size());
  for (const auto& [code, host] : rooms_) all.push_back(host);
  return all;
}

}  // namespace tq::server
