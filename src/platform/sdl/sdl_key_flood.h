// Under X11: a flood of key events waiting in libX11's queue is cut down before SDL reads it.
// Limitations: X11 only (elsewhere it does nothing); taps inside a flood are lost.
// Depends on: SDL2 and libX11 (loaded by the dynamic loader), only in the .cpp file.
#pragma once

struct SDL_Window;

namespace tq::platform {

class X11KeyFlood {
 public:
  // On the window thread, once the window exists; inert unless it is on X11.
  void attach(SDL_Window* window);
  // On the window thread, between SDL's handling of two X events: when many
  // key events wait in libX11's queue, those at its head are replaced by the
  // last one of each key, so that every key ends in the state it was left in.
  void shorten();

 private:
  void* display_ = nullptr;
  int (*queued_)(void* display, int mode) = nullptr;
  int (*checkIf_)(void* display, void* event, int (*predicate)(void*, void*, char*), char* arg) = nullptr;
  int (*putBack_)(void* display, void* event) = nullptr;
};

}  // namespace tq::platform
