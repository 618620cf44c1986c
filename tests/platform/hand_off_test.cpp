// Requests handed straight to a lingering carrier: taken once, whether it spins or sleeps, and never lost.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/kit/hand_off.h"

namespace tq::platform {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

TEST(HandOff, AnOfferFailsUnlessTheCarrierLingers) {
  HandOff slot;
  int request = 0;
  EXPECT_FALSE(slot.offer(&request)) << "before any linger";
  EXPECT_EQ(slot.linger(microseconds(0), microseconds(0)), nullptr);
  EXPECT_FALSE(slot.offer(&request)) << "after a linger that ended";
}

TEST(HandOff, ARequestOfferedWhileTheCarrierSpinsOrSleepsIsTakenAtOnce) {
  struct Case {
    const char* name;
    std::chrono::nanoseconds spin, sleep;
    milliseconds before;  // the maker's pause before it offers
  };
  // Far longer than any test may take: a carrier that is not woken by the
  // offer hangs the test instead of passing it late.
  const auto forever = std::chrono::hours(1);
  const Case cases[] = {
      {"spinning", forever, std::chrono::nanoseconds(0), milliseconds(0)},
      {"asleep", std::chrono::nanoseconds(0), forever, milliseconds(20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandOff slot;
    int request = 0;
    std::thread maker([&] {
      std::this_thread::sleep_for(c.before);
      while (!slot.offer(&request)) std::this_thread::yield();
    });
    EXPECT_EQ(slot.linger(c.spin, c.sleep), &request);
    maker.join();
    int another = 0;
    EXPECT_FALSE(slot.offer(&another)) << "the slot closes once a request is taken";
  }
}

// As the SDL window uses it: each request either goes straight into the slot
// or, failing that, into the carrier's own queue, and its maker waits until
// it is done. Whatever the moments, every request is carried out exactly once.
TEST(HandOff, EveryRequestIsCarriedOutOnceWhicheverWayItGoes) {
  struct Request {
    std::atomic<int> carriedOut{0};
    std::atomic<bool> done{false};
  };
  HandOff slot;
  std::mutex queueMutex;
  std::condition_variable queued;
  std::deque<Request*> queue;
  std::atomic<bool> stop{false};
  const auto carryOut = [](Request* r) {
    r->carriedOut.fetch_add(1);
    r->done.store(true, std::memory_order_release);
  };
  std::thread carrier([&] {
    while (!stop.load()) {
      while (void* r = slot.linger(microseconds(2), microseconds(20))) carryOut(static_cast<Request*>(r));
      std::unique_lock hold(queueMutex);
      queued.wait_for(hold, microseconds(50), [&] { return !queue.empty() || stop.load(); });
      while (!queue.empty()) {
        Request* r = queue.front();
        queue.pop_front();
        carryOut(r);
      }
    }
  });
  constexpr int kRequests = 5000;
  std::vector<Request> requests(kRequests);
  int straight = 0;
  std::uint32_t random = 12345;
  for (Request& r : requests) {
    if (slot.offer(&r)) {
      ++straight;
    } else {
      {
        std::lock_guard hold(queueMutex);
        queue.push_back(&r);
      }
      queued.notify_one();
    }
    // A request lost would never be done: the bound only ends the wait for it.
    if (!SpinUntil([&] { return r.done.load(std::memory_order_acquire); }, std::chrono::seconds(30))) break;
    // Pauses of 0 to 63 us between requests: some land while the carrier
    // spins, some while it sleeps, some after it gave up.
    random = random * 1664525u + 1013904223u;
    const auto pause = microseconds((random >> 16) % 64);
    if (pause.count() > 0) std::this_thread::sleep_for(pause);
  }
  stop.store(true);
  queued.notify_one();
  carrier.join();
  int wrong = 0;
  for (const Request& r : requests) wrong += r.carriedOut.load() != 1;
  EXPECT_EQ(wrong, 0);
  // Which share went straight depends on the machine.
  RecordProperty("straight", straight);
}

}  // namespace
}  // namespace tq::platform
