// Token buckets for the message rate and the join rate.
#include "rate_limits.h"

#include <algorithm>

namespace tq::server {
namespace {

constexpr auto kMinute = std::chrono::minutes(1);

// Adds the tokens earned in `elapsed` and stops at the cap. `per_ns` is a rate per nanosecond, so
// callers cast to nanoseconds first. At 20 a second with a cap of 40, half a second earns 5e8 *
// 2e-8 = 10 tokens, and a bucket holding 35 ends at 40, not 45.
double Refill(double tokens, double cap, double per_ns, Clock::duration elapsed) {
  return std::min(cap, tokens + per_ns * static_cast<double>(elapsed.count()));
}

}  // namespace

MessageBucket::MessageBucket(int rate, int burst)
    : rate_per_ns_(rate / 1e9), burst_(burst), tokens_(burst) {}

bool MessageBucket::Take(Clock::time_point now) {
  // A default `last_` marks the first message: the constructor has already filled the bucket, so
  // there is nothing to refill.
  if (last_ != Clock::time_point{}) {
    tokens_ = Refill(tokens_, burst_, rate_per_ns_, std::chrono::duration_cast<std::chrono::nanoseconds>(now - last_));
  }
  // Moved on even when the message is refused, since the time up to `now` is already credited and
  // must not count twice.
  last_ = now;
  if (tokens_ < 1.0) return false;
  tokens_ -= 1.0;
  return true;
}

JoinLimiter::JoinLimiter(int per_minute) : per_minute_(per_minute) {}

bool JoinLimiter::Take(const std::string& address, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  ForgetIdle(now);
  // A minute is 6e10 ns: a limit of 30 gives back one token every 2 seconds.
  const double per_ns = per_minute_ / 6e10;
  auto [it, fresh] = entries_.try_emplace(address, Entry{per_minute_, now});
  Entry& entry = it->second;
  if (!fresh) {
    entry.tokens = Refill(entry.tokens, per_minute_, per_ns,
                          std::chrono::duration_cast<std::chrono::nanoseconds>(now - entry.last));
    entry.last = now;
  }
  if (entry.tokens < 1.0) return false;
  entry.tokens -= 1.0;
  return true;
}

size_t JoinLimiter::AddressesKept() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

// A bucket untouched for a minute is full again, the same as a forgotten one.
void JoinLimiter::ForgetIdle(Clock::time_point now) {
  if (now - last_sweep_ < kMinute) return;
  last_sweep_ = now;
  std::erase_if(entries_, [&](const auto& item) { return now - item.second.last >= kMinute; });
}

}  // namespace tq::server
