// The headless backend's link: over a network of the test's on virtual time, over a real link on real time, or none.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/headless/headless_clock.h"
#include "platform/platform.h"

namespace tq::platform {

class HeadlessLink;

// The network a HeadlessLink talks over on virtual time: an in-process room
// server of the test's (tools/friend_support), or a script of frames. Called
// on the game thread.
class HeadlessNet {
 public:
  virtual ~HeadlessNet() = default;
  virtual void open(HeadlessLink& link, const std::string& url) = 0;
  virtual void send(HeadlessLink& link, const std::string& text) = 0;
  virtual void close(HeadlessLink& link) = 0;
  // The game thread waits from tick `now` for at most `ms`: returns the tick
  // it goes on at (now + ms, or sooner when an event for `link` arrives), by
  // which the events due have been handed to the link.
  virtual Tick wait(HeadlessLink& link, Tick now, std::uint32_t ms) = 0;
};

// Without a network or a real link, every open reports Closed(kLinkNotAvailable).
class HeadlessLink final : public Link {
 public:
  explicit HeadlessLink(HeadlessClock& clock) : clock_(clock) {}

  // The in-process network of a virtual-time run.
  void useNet(HeadlessNet* net) { net_ = net; }
  // A link of the system's (a real socket, for end-to-end runs): its events
  // come in real time, and each wait moves the virtual clock on by the real
  // time it took.
  void useRealLink(Link* real) { real_ = real; }

  void open(const std::string& url) override;
  // As the real link's; the test's network takes any address it knows.
  bool speaksTls() const override { return real_ ? real_->speaksTls() : net_ != nullptr; }
  void send(const std::string& text) override;
  void close() override;
  std::optional<LinkEvent> next() override;
  void wait(std::uint32_t ms) override;

  // --- for the network: what arrives on the connection -------------------
  void arriveOpened();
  // A text frame: read as the native backends read one. A frame that is none
  // of protocol v1 closes the connection (kLinkBadFrame), as theirs do: false
  // then, and the network drops the connection.
  bool arriveText(std::string_view text);
  void arriveClosed(int code);
  bool hasEvent();
  // The connection is open (opened and not yet closed).
  bool connected() const { return connected_.load(); }
  const std::string& url() const { return url_; }

 private:
  void push(LinkEvent e);

  HeadlessClock& clock_;
  HeadlessNet* net_ = nullptr;
  Link* real_ = nullptr;
  std::mutex mutex_;  // the queue, which a network of several game threads fills from another
  std::deque<LinkEvent> events_;
  std::atomic<bool> connected_{false};
  std::string url_;
};

}  // namespace tq::platform
