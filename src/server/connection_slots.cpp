// Counting each address's connections.
#include "connection_slots.h"

#include <algorithm>

namespace tq::server {

// Counts the connections of each address under one mutex. Take raises the count and returns an
// object whose destructor calls Give, so a slot comes back when its last reference goes.
ConnectionSlots::ConnectionSlots(int per_address, std::vector<std::string> exempt)
    : per_address_(per_address), exempt_(std::move(exempt)) {}

std::shared_ptr<void> ConnectionSlots::Take(const std::string& address) {
  // Null means refused, so an exempt address gets a dummy object; it is not counted.
  if (std::find(exempt_.begin(), exempt_.end(), address) != exempt_.end()) return std::make_shared<int>(0);
  {
    std::lock_guard lock(mutex_);
    int& held = held_[address];
    if (held >= per_address_) return nullptr;
    ++held;
  }
  // The slot keeps the counts alive, so it may be given back after the listener's end.
  struct Slot {
    std::shared_ptr<ConnectionSlots> slots;
    std::string address;
    ~Slot() { slots->Give(address); }
  };
  return std::shared_ptr<Slot>(new Slot{shared_from_this(), address});
}

int ConnectionSlots::Held(const std::string& address) const {
  std::lock_guard lock(mutex_);
  auto it = held_.find(address);
  return it == held_.end() ? 0 : it->second;
}

void ConnectionSlots::Give(const std::string& address) {
  std::lock_guard lock(mutex_);
  auto it = held_.find(address);
  // The entry goes with the address's last slot, so past visitors do not pile up in the map.
  if (it != held_.end() && --it->second == 0) held_.erase(it);
}

}  // namespace tq::server
