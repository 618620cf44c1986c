// The window of the SDL backend and the thread that owns it.
// Limitations: one window per process; SDL video off the main thread (not macOS).
// Depends on: SDL2, only in the .cpp file (its types are merely named here).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/kit/hand_off.h"
#include "platform/platform.h"
#include "platform/posix/posix_clock.h"
#include "platform/sdl/sdl_event_flood.h"
#include "platform/sdl/sdl_keys.h"

struct SDL_Window;
union SDL_Event;

namespace tq::platform {

class SdlWindowSystem final : public WindowSystem {
 public:
  // `clock` is woken after each paint, for a start-up waiting on the first.
  SdlWindowSystem(SdlKeyState& keys, Files& files, Process& process, PosixClock& clock)
      : keys_(keys), files_(files), process_(process), clock_(clock) {}

  void expectOuterSize(std::function<Size()> expectedOuter) override;
  void allowFallbackOuterSize(Size outer) override;
  void startWindowThread(WindowEvents& events, const char* title) override;
  Size screenSize() override;
  void willPaintFrom(const Surface& picture) override;
  Rect shownArea() override;
  bool blitToWindow(const Surface& src, Rect from, int dx, int dy) override;
  void repaintNow(Rect r) override;
  void setTitle(const char* title) override;
  void setSmallIcon() override;
  void setFixedFrame() override;
  void placeTopLeft(int outerW, int outerH) override;

 private:
  struct Request;
  void run(WindowEvents& events, const std::string& title);
  void failToOpen();  // ends the process
  bool handle(const SDL_Event& e);  // false when the window is going
  static int filter(void* self, SDL_Event* e);  // SDL's event filter: 0 for an event taken
  bool takeAtOnce(const SDL_Event& e);  // false for an event that waits for handle
  void carryOut(Request& request);
  void serve(Request& request);  // carried out, and its waiter told
  void serveTheRunsRequests();   // those that follow at once, handed straight over
  Rect wholeClient();  // the client area in the game's pixels, for a paint of all of it
  // The whole factor of the display's pixel density (window thread).
  int densityFactor() const;
  // Window thread: the client size and factor the window gets (the game's
  // size at the largest whole factor up to the density's that fits the usable
  // area, else the small window's likewise, else that at 1), and the window
  // sized for them; falling back is said once on stderr.
  void fitTheScreen(bool displayChanged);
  void press(std::int64_t pointer, int windowX, int windowY);  // a mouse button or a touch
  bool deviceIsGenerated();  // the device picture is the one the drawn keys belong to
  void onWindowThread(Request& request);
  bool isWindowThread() const;
  void paint(Rect r);

  SdlKeyState& keys_;
  Files& files_;
  Process& process_;
  PosixClock& clock_;
  WindowEvents* events_ = nullptr;  // window thread only, once running
  SDL_Window* window_ = nullptr;    // window thread only
  // Window thread only: the client size the game asked for, the factor the
  // window is enlarged by (1 where the system scales by itself), and whether
  // the drawn keys may be pressed (unknown until the first press).
  Size client_{};
  int windowScale_ = 1;
  Size wanted_{};                // the client size the game asked for
  std::optional<Size> usable_;   // the usable area of display usableOf_, asked once
  int usableOf_ = -1;
  bool saidFallback_ = false;
  Size fallback_{};  // the small window's client size; set before the window thread starts
  std::optional<bool> generatedDevice_;
  std::function<Size()> expectedOuter_;  // set before the window thread starts
  X11EventFlood eventFlood_;  // window thread only

  std::atomic<bool> started_{false};
  std::atomic<bool> accepting_{false};  // requests from other threads are served
  HandOff handOff_;  // requests passed straight to the window thread while it lingers
  std::atomic<std::uint32_t> requestEvent_{0};
  std::atomic<std::thread::id> windowThread_{};
  std::atomic<int> screenW_{0}, screenH_{0};
  // Only ever held for a moment by either thread, never around a callback.
  std::mutex doneMutex_;
  std::condition_variable doneCv_;
};

}  // namespace tq::platform
