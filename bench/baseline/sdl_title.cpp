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
// set): it takes no text input either. The frame's pixels are read from the
// file straight into the window's surface when it is first shown, so that the
// floor holds no second copy of them.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The frame's size from its file's head (frame_file.h: width and height,
// 32 bits each, little-endian); the file is left at its first pixel.
bool ReadFrameSize(int fd, int& w, int& h) {
  std::uint32_t size[2] = {0, 0};
  if (read(fd, size, sizeof size) != static_cast<ssize_t>(sizeof size)) return false;
  if (size[0] == 0 || size[1] == 0 || size[0] > 8192 || size[1] > 8192) return false;
  w = static_cast<int>(size[0]);
  h = static_cast<int>(size[1]);
  return true;
}

// The frame's rows straight into the surface's, in one read where the rows
// are packed.
bool ReadFrameInto(int fd, SDL_Surface* s, int w, int h) {
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  auto* to = static_cast<std::uint8_t*>(s->pixels);
  const int rows = s->pitch == static_cast<int>(row) ? 1 : h;
  const std::size_t chunk = rows == 1 ? row * h : row;
  for (int y = 0; y < rows; ++y) {
    std::size_t done = 0;
    while (done < chunk) {
      const ssize_t got = pread(fd, to + static_cast<std::size_t>(y) * s->pitch + done, chunk - done,
                                static_cast<off_t>(8 + y * row + done));
      if (got <= 0) return false;
      done += static_cast<std::size_t>(got);
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int fd = argc == 2 ? open(argv[1], O_RDONLY | O_CLOEXEC) : -1;
  int w = 0, h = 0;
  if (fd < 0 || !ReadFrameSize(fd, w, h)) {
    std::fprintf(stderr, "usage: sdl_title FRAME   (a frame file that could be read)\n");
    return 2;
  }
  // What the game's platform and window thread set before SDL starts.
  setenv("XCOMPOSEFILE", "/dev/null", 0);
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint("SDL_VIDEO_X11_WMCLASS", "tq316-speed");
  SDL_SetHint("SDL_VIDEO_WAYLAND_WMCLASS", "tq316-speed");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "sdl_title: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The game's flags, at the place and client size the game ends up with.
  SDL_Window* window = SDL_CreateWindow("TQ-316 SPEED", 0, 0, w, h,
                                        SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  if (surface == nullptr) {
    std::fprintf(stderr, "sdl_title: %s\n", SDL_GetError());
    return 1;
  }
  if (surface->format->format != SDL_PIXELFORMAT_XRGB8888 || surface->w != w || surface->h != h) {
    std::fprintf(stderr, "sdl_title: the window's surface is not %d x %d of 32-bit pixels\n", w, h);
    return 1;
  }
  SDL_ShowWindow(window);
  bool framed = false;
  SDL_Event e;
  while (SDL_WaitEvent(&e) == 1 && e.type != SDL_QUIT) {
    if (e.type != SDL_WINDOWEVENT) continue;
    if (e.window.event == SDL_WINDOWEVENT_CLOSE) break;
    if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
      if (!framed && !ReadFrameInto(fd, SDL_GetWindowSurface(window), w, h)) {
        std::fprintf(stderr, "sdl_title: the frame file ends early\n");
        return 1;
      }
      framed = true;
      SDL_UpdateWindowSurface(window);
    }
  }
  return 0;
}
