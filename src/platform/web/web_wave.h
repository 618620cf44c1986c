// Synchronous wave playback of the browser backend, through the page's WebAudio.
// Limitations: silent (false at once) until the page's audio runs, which
// browsers allow only after a key or a tap. Depends on: web_library.js.
#pragma once

#include <set>
#include <string>

#include "platform/platform.h"
#include "platform/web/web_window.h"

namespace tq::platform {

class WebWavePlayer final : public WavePlayer {
 public:
  WebWavePlayer(Files& files, WebWindowSystem& window) : files_(files), window_(window) {}
  bool play(const std::string& programPath) override;

 private:
  Files& files_;
  WebWindowSystem& window_;
  std::set<std::string> decoded_;  // the page keeps these decoded
};

}  // namespace tq::platform
