// What the page hears from the game at each of its pauses, and what the keys
// are told then. Depends on: the LCD feed, the wrong-key watch, the backend's keys.
#pragma once

#include <functional>

#include "platform/web/entry/lcd_feed.h"
#include "platform/web/entry/wrong_key.h"
#include "platform/web/web_keys.h"

namespace tq::web {

class PageBridge {
 public:
  struct Sinks {
    LcdFeed::Sink lcd;                // the rows and what goes with them, when they changed
    std::function<void()> wrongKey;   // the game acted on a key that fits no pile
  };
  PageBridge(const GameState& state, LcdFeed::RandomState random, platform::WebKeyState& keys, Sinks sinks)
      : state_(state), keys_(keys), wrongKey_(std::move(sinks.wrongKey)),
        feed_(state, std::move(sinks.lcd), std::move(random)) {}

  // The program's observer.
  LcdFeed& feed() { return feed_; }
  // At every pause of the game (a sleep, a sound), before it.
  void atPause();

 private:
  const GameState& state_;
  platform::WebKeyState& keys_;
  std::function<void()> wrongKey_;
  LcdFeed feed_;
  WrongKeyWatch wrongKeys_;
  bool gameOver_ = false;
  bool title_ = false;
};

}  // namespace tq::web
