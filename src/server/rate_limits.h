// The two rate limits: a token bucket per connection (messages a second, with
// a burst), and joins per address over the last minute.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tq::server {

using Clock = std::chrono::steady_clock;

// Messages of one connection: `rate` a second on average, `burst` at once.
class MessageBucket {
 public:
  MessageBucket(int rate, int burst);
  // Takes a token for a message arriving at `now`; false when there is none.
  bool Take(Clock::time_point now);

 private:
  double rate_per_ns_;
  double burst_;
  double tokens_;
  Clock::time_point last_{};
};

// Joins and new rooms per address: at most `per_minute` in any minute, counted
// in a bucket that refills continuously (so a client spread out evenly is
// never refused). Thread-safe; addresses idle for a minute are forgotten.
class JoinLimiter {
 public:
  explicit JoinLimiter(int per_minute);
  bool Take(const std::string& address, Clock::time_point now);
  size_t AddressesKept() const;

 private:
  struct Entry {
    double tokens;
    Clock::time_point last;
  };
  void ForgetIdle(Clock::time_point now);

  double per_minute_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;
  Clock::time_point last_sweep_{};
};

}  // namespace tq::server
