// Under X11: a flood of input events waiting in libX11's queue is cut down before SDL reads it.
// Limitations: X11 only (elsewhere it does nothing); taps inside a flood are lost.
// Depends on: SDL2 and libX11 (loaded by the dynamic loader), only in the .cpp file.
#pragma once

#include <cstddef>

struct SDL_Window;

namespace tq::platform {

class X11EventFlood {
 public:
  // On the window thread, once the window exists; inert unless it is on X11.
  // From then on SDL reports every X event it takes (SDL_SYSWMEVENT), for
  // `shorten` to be called there.
  void attach(SDL_Window* window);
  // On the window thread, as SDL takes each X event: when many events wait in
  // libX11's queue, the input events among them (keys, buttons, motion, the
  // pointer's crossings, the focus, property changes) are cut to the last one
  // of each kind, so that every key, button and focus ends in the state it
  // was left in; every other event stays, in its order.
  void shorten();

 private:
  void* display_ = nullptr;
  int (*queued_)(void* display, int mode) = nullptr;
  int (*next_)(void* display, void* event) = nullptr;
  int (*putBack_)(void* display, void* event) = nullptr;
  int (*getData_)(void* display, void* cookie) = nullptr;
  void (*freeData_)(void* display, void* cookie) = nullptr;
  int xinput_ = -1;          // the XInput extension's major opcode, -1 without it
  std::size_t left_ = 0;  // events left in the queue by the last cut
};

}  // namespace tq::platform
