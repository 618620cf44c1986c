// A request passed straight from one thread to another that is waiting for it, and waits spun out.
#include "platform/kit/hand_off.h"

#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace tq::platform {

namespace hand_off_detail {

void Relax() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

void Yield() { std::this_thread::yield(); }

}  // namespace hand_off_detail

bool HandOff::offer(void* request) {
  const auto given = reinterpret_cast<std::uintptr_t>(request);
  std::uintptr_t seen = slot_.load(std::memory_order_acquire);
  while (seen == kSpinning || seen == kAsleep) {
    if (slot_.compare_exchange_weak(seen, given, std::memory_order_acq_rel, std::memory_order_acquire)) {
      if (seen == kAsleep) {
        // Through the lock: a carrier between its look at the slot and its
        // sleep would otherwise miss the wake-up.
        { std::lock_guard hold(mutex_); }
        offered_.notify_one();
      }
      return true;
    }
  }
  return false;
}

void* HandOff::take(std::uintptr_t seen) {
  slot_.store(kClosed, std::memory_order_relaxed);
  return reinterpret_cast<void*>(seen);
}

void* HandOff::linger(std::chrono::nanoseconds spin, std::chrono::nanoseconds sleep) {
  // Only the carrier opens the slot, and it finds it closed: it closed it itself.
  slot_.store(kSpinning, std::memory_order_release);
  std::uintptr_t seen = kSpinning;
  SpinUntil([&] { return (seen = slot_.load(std::memory_order_acquire)) != kSpinning; }, spin);
  if (seen == kSpinning && slot_.compare_exchange_strong(seen, kAsleep, std::memory_order_acq_rel)) {
    seen = kAsleep;
    std::unique_lock hold(mutex_);
    offered_.wait_for(hold, sleep, [&] { return (seen = slot_.load(std::memory_order_acquire)) != kAsleep; });
  }
  // Closed where nothing came; a request offered at the last moment is in
  // the slot instead, and is taken.
  if ((seen == kSpinning || seen == kAsleep) &&
      slot_.compare_exchange_strong(seen, kClosed, std::memory_order_acq_rel)) {
    return nullptr;
  }
  return take(seen);
}

}  // namespace tq::platform
