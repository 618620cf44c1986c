// The headless backend's link: over a network of the test's on virtual time, over a real link on real time, or none.
#include "platform/headless/headless_link.h"

#include <algorithm>
#include <chrono>

#include "platform/kit/server_frames.h"

namespace tq::platform {

void HeadlessLink::open(const std::string& url) {
  if (real_) {
    real_->open(url);
    return;
  }
  // Done while connected_ is still true and before the queue is cleared, so that anything the
  // network reports during this call is dropped with the old events.
  if (connected_ && net_) net_->close(*this);
  {
    // The lock ends with this block: arriveClosed, and a network that reports from inside its
    // open, go through push, which takes the same non-recursive mutex.
    std::lock_guard<std::mutex> lock(mutex_);
    events_.clear();
  }
  connected_ = false;
  url_ = url;
  if (!net_) {
    arriveClosed(kLinkNotAvailable);
    return;
  }
  net_->open(*this, url);
}

void HeadlessLink::send(const std::string& text) {
  if (real_) {
    real_->send(text);
  } else if (connected_ && net_) {
    net_->send(*this, text);
  }
}

void HeadlessLink::close() {
  if (real_) {
    real_->close();
    return;
  }
  if (connected_ && net_) net_->close(*this);
  connected_ = false;
  std::lock_guard<std::mutex> lock(mutex_);
  events_.clear();
}

std::optional<LinkEvent> HeadlessLink::next() {
  if (real_) return real_->next();
  std::lock_guard<std::mutex> lock(mutex_);
  if (events_.empty()) return std::nullopt;
  LinkEvent e = std::move(events_.front());
  events_.pop_front();
  return e;
}

bool HeadlessLink::hasEvent() {
  std::lock_guard<std::mutex> lock(mutex_);
  return !events_.empty();
}

void HeadlessLink::wait(std::uint32_t ms) {
  if (real_) {
    using Steady = std::chrono::steady_clock;
    const Steady::time_point start = Steady::now();
    real_->wait(ms);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - start).count();
    // Capped at ms, since a real wait can overrun: a wait(10) that took 13 ms moves the clock by
    // 10.
    clock_.sleep(static_cast<std::uint32_t>(std::min<long long>(took, ms)));
    return;
  }
  if (hasEvent()) return;
  if (!net_) {
    clock_.sleep(ms);
    return;
  }
  const Tick now = clock_.now();
  // With now 1000 and ms 50, an event at 1020 gives resume 1020 and a sleep of 20; resume must not
  // lie before now.
  const Tick resume = net_->wait(*this, now, ms);
  clock_.sleep(resume - now);
}

void HeadlessLink::push(LinkEvent e) {
  std::lock_guard<std::mutex> lock(mutex_);
  events_.push_back(std::move(e));
}

void HeadlessLink::arriveOpened() {
  connected_ = true;
  LinkEvent e;
  e.type = LinkEvent::Type::Opened;
  push(std::move(e));
}

bool HeadlessLink::arriveText(std::string_view text) {
  if (!connected_) return false;
  std::optional<ServerFrame> frame = ReadServerFrame(text);
  if (!frame) {
    // Closed queues behind the frames already there, so next() still hands those out first.
    arriveClosed(kLinkBadFrame);
    return false;
  }
  LinkEvent e;
  e.type = LinkEvent::Type::Frame;
  e.frame = std::move(*frame);
  push(std::move(e));
  return true;
}

void HeadlessLink::arriveClosed(int code) {
  // Cleared before the event is queued, so a game that has taken Closed no longer sends to the
  // network.
  connected_ = false;
  LinkEvent e;
  e.type = LinkEvent::Type::Closed;
  e.code = code;
  push(std::move(e));
}

}  // namespace tq::platform
