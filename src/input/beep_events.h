// What the beeper tells a watcher: each beep as it starts.
#pragma once

namespace tq {

class BeepEvents {
 public:
  virtual ~BeepEvents() = default;
  virtual void onBeep(int tone) { (void)tone; }  // 0 or 1
};

}  // namespace tq
