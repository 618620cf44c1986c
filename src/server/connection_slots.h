// How many connections each address holds at once: a slot per connection,
// given back when the connection is gone, so that one address cannot take
// every file descriptor of the server.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace tq::server {

class ConnectionSlots : public std::enable_shared_from_this<ConnectionSlots> {
 public:
  // per_address: the slots of one address; the exempt addresses (the trusted
  // proxies, which carry many clients' connections) have no limit.
  ConnectionSlots(int per_address, std::vector<std::string> exempt);

  // A slot held until the returned object goes; nothing when the address
  // holds all of its own. Thread-safe.
  std::shared_ptr<void> Take(const std::string& address);
  int Held(const std::string& address) const;

 private:
  void Give(const std::string& address);

  int per_address_;
  std::vector<std::string> exempt_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, int> held_;
};

}  // namespace tq::server
