// sdl_title: the smallest SDL program that shows what the game shows at its
// title: the game's SDL hints, its window's flags and size, and one frame of the
// same pixels, presented on the first expose. The floor of "process start to
// title screen drawn" and of the peak memory of a window that shows it.
//
// Usage: sdl_title FRAME   (a frame file of title_frame; needs a display)
// Runs until its window is closed or the process is killed. Unlike the game it
// starts SDL on its main thread and has no second thread, no BackBuffer and no
// pictures: what is left is what any SDL window of that size costs. Like the
// game it reads no Compose table (XCOMPOSEFILE names /dev/null unless it is
// set): it takes no text input either.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame_file.h"

int main(int argc, char** argv) {
  tq::bench::Frame frame;
  if (argc != 2 || !tq::bench::ReadFrame(argv[1], frame)) {
    std::fprintf(stderr, "usage: sdl_title FRAME   (a frame file that could be read)\n");
    return 2;
  }
  // What the game's platform and window thread set before SDL starts.
  setenv("XCOMPOSEFILE", "/dev/null", 0);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "sdl_title: %s\n", SDL_GetError());
    return 1;
  }
  // The game's flags, at the place and client size the game ends up with.
  SDL_Window* window = SDL_CreateWindow("TQ-316 SPEED", 0, 0, frame.w, frame.h,
                                        SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  if (surface == nullptr) {
    std::fprintf(stderr, "sdl_title: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(frame.pixels.data(), frame.w, frame.h, 32,
                                                            frame.w * 4, SDL_PIXELFORMAT_XRGB8888);
  SDL_ShowWindow(window);
  SDL_Event e;
  while (SDL_WaitEvent(&e) == 1 && e.type != SDL_QUIT) {
    if (e.type != SDL_WINDOWEVENT) continue;
    if (e.window.event == SDL_WINDOWEVENT_CLOSE) break;
    if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
      surface = SDL_GetWindowSurface(window);
      if (surface != nullptr && picture != nullptr) {
        SDL_BlitSurface(picture, nullptr, surface, nullptr);
        SDL_UpdateWindowSurface(window);
      }
    }
  }
  return 0;
}
