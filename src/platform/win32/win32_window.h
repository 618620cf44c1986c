// The window and the window thread of the Win32 backend.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_keys.h"

namespace tq::platform {

class Win32WindowSystem final : public WindowSystem {
 public:
  // `process` ends the program when the window's message loop is over; the
  // mouse holds drawn keys in `keys`; the device picture is read from `files`
  // (the backend's own, which keep quiet while the window looks at the
  // settings before it exists).
  Win32WindowSystem(Process& process, Win32KeyState& keys, Win32Files& files)
      : process_(process), keys_(keys), files_(files) {}

  void expectOuterSize(std::function<Size()> expectedOuter) override;
  void startWindowThread(WindowEvents& events, const char* title) override;
  Size screenSize() override { return {screenW_.load(), screenH_.load()}; }
  bool blitToWindow(const Surface& src, Rect from, int dx, int dy) override;
  void repaintNow(Rect r) override;
  void setTitle(const char* title) override;
  void setSmallIcon() override;
  void setFixedFrame() override;
  void placeTopLeft(int outerW, int outerH) override;

  // The window (an HWND), null until its first message has arrived.
  void* handle() const { return hwnd_.load(); }

  // The window procedure's body, on the window thread; the Windows types are
  // passed as integers of their own widths so that this header needs no
  // Windows header.
  std::intptr_t handleMessage(void* hwnd, unsigned message, std::uintptr_t wParam,
                              std::intptr_t lParam);

 private:
  void runWindowThread(std::string title);  // ends the process, never returns
  // The whole factor the client area is enlarged by at `dpi`, at most what
  // fits the work area of the window's monitor.
  int scaleFor(unsigned dpi) const;
  // The window at (left, top): the game's outer size at the factor 1, else
  // the frame around the client area enlarged by the factor.
  void resize(int left, int top);
  Size client() const { return ClientOfOuter(outerW_.load(), outerH_.load()); }
  void press(int clientX, int clientY);  // a mouse button on the client area
  Rect wholeClient() const;  // the client area in the game's pixels, for a paint of all of it
  bool deviceIsGenerated();

  Process& process_;
  Win32KeyState& keys_;
  Win32Files& files_;
  // The outer size the game asked for and the factor it is shown at; the game
  // thread sets them in placeTopLeft, the window thread reads them.
  std::atomic<int> outerW_{0}, outerH_{0};
  std::atomic<int> scale_{1};
  std::optional<bool> generatedDevice_;  // window thread
  std::function<Size()> expectedOuter_;
  WindowEvents* events_ = nullptr;
  std::atomic<void*> hwnd_{nullptr};
  std::atomic<int> screenW_{0}, screenH_{0};
  void* paintDc_ = nullptr;  // window thread: the BeginPaint DC while a paint runs
  bool destroyed_ = false;   // window thread: onDestroy delivered, nothing more is shown
};

}  // namespace tq::platform
