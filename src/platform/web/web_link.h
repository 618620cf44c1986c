// The friend game's link of the browser backend: the page's WebSocket, whose
// events the page's side reads and queues, taken on the game's own stack.
// Depends on: web_link.js, the window (the page's events during a wait), the paused clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/web/paused_clock.h"
#include "platform/web/web_window.h"

namespace tq::platform {

class WebLink final : public Link {
 public:
  WebLink(WebWindowSystem& window, const PausedClock& time) : window_(window), time_(time) {}

  void open(const std::string& url) override;
  // The browser's WebSocket speaks TLS (wss://, for a page that came over https).
  bool speaksTls() const override { return true; }
  // The page's link opens a lost connection again itself (web_link.js).
  bool takesSeatBackItself() const override { return true; }
  void send(const std::string& text) override;
  void close() override;
  std::optional<LinkEvent> next() override;
  void wait(std::uint32_t ms) override;

 private:
  WebWindowSystem& window_;
  const PausedClock& time_;
};

}  // namespace tq::platform
