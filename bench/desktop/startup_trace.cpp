// startup_trace: a preloaded library that writes down when the desktop game's
// start-up reaches each of its steps, to see where the time to the title goes.
//
// Used as LD_PRELOAD=libstartup_trace.so with TQ_TRACE_DIR naming a folder;
// game_probe sets TQ_PROBE_EXEC_NS (the monotonic clock just before exec), and
// every time is written relative to it, in milliseconds. Each process appends
// lines `trace EVENT MS` to TQ_TRACE_DIR/trace.PID as they happen (the probe
// kills the game once its title shows, so nothing waits for the end):
//   loaded                 this library's constructor (the executable loaded)
//   sdl_init / sdl_inited  SDL_Init called and returned (the window thread)
//   window                 SDL_CreateWindow returned
//   shown                  SDL_ShowWindow called
//   paint                  the first window update (SDL_UpdateWindowSurface or
//                          its Rects form): the first paint
//   sleep20_end            the end of each 20 ms sleep (the start-up's wait
//                          for WindowReady); the first after `paint` is when
//                          the wait saw it (a wait of 20 ms sleeps)
//   title_set              SDL_SetWindowTitle called: the game's window set-up,
//                          the first thing after the wait, whatever its steps
//   first_file, last_file  the first and the latest picture file opened (res/chr/)
//   update_N               the N-th window update after the first paint, up
//                          to 40 (the set-up, the device picture, the title)
// It changes nothing the game does: each wrapper calls the real function.
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <SDL.h>

namespace {

int TraceFd = -1;
long long ExecNs = 0;
std::atomic<bool> Painted{false};
std::atomic<int> Updates{0};

long long NowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000000000LL + t.tv_nsec;
}

void Note(const char* event, long long ns = NowNs()) {
  if (TraceFd < 0) return;
  char line[96];
  const int n = std::snprintf(line, sizeof line, "trace %s %.3f\n", event,
                              static_cast<double>(ns - ExecNs) / 1e6);
  if (n > 0) (void)!write(TraceFd, line, static_cast<std::size_t>(n));
}

template <typename F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

__attribute__((constructor)) void Open() {
  const char* dir = std::getenv("TQ_TRACE_DIR");
  const char* exec = std::getenv("TQ_PROBE_EXEC_NS");
  if (dir == nullptr || exec == nullptr) return;
  ExecNs = std::atoll(exec);
  char path[512];
  std::snprintf(path, sizeof path, "%s/trace.%d", dir, static_cast<int>(getpid()));
  TraceFd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  Note("loaded");
}

void NoteFile(const char* path) {
  if (path == nullptr || std::strstr(path, "res/chr/") == nullptr) return;
  static std::atomic<bool> first{false};
  Note(first.exchange(true) ? "last_file" : "first_file");
}

// The first window update is the first paint; the later ones are numbered.
void NoteUpdate() {
  if (!Painted.exchange(true)) {
    Note("paint");
  } else if (const int n = ++Updates; n <= 40) {
    char event[32];
    std::snprintf(event, sizeof event, "update_%d", n);
    Note(event);
  }
}

// Pictures are opened with open(2) by the POSIX file reader, with fopen by
// older builds; both are watched. The mode is there only when the flags
// create a file.
int OpenWatched(const char* name, const char* path, int flags, va_list args) {
  NoteFile(path);
  const mode_t mode =
      (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(args, int)) : 0;
  return Real<int (*)(const char*, int, ...)>(name)(path, flags, mode);
}

}  // namespace

extern "C" {

int SDL_Init(Uint32 flags) {
  Note("sdl_init");
  const int r = Real<int (*)(Uint32)>("SDL_Init")(flags);
  Note("sdl_inited");
  return r;
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
  SDL_Window* window = Real<SDL_Window* (*)(const char*, int, int, int, int, Uint32)>("SDL_CreateWindow")(
      title, x, y, w, h, flags);
  Note("window");
  return window;
}

void SDL_SetWindowTitle(SDL_Window* window, const char* title) {
  Note("title_set");
  Real<void (*)(SDL_Window*, const char*)>("SDL_SetWindowTitle")(window, title);
}

void SDL_ShowWindow(SDL_Window* window) {
  Note("shown");
  Real<void (*)(SDL_Window*)>("SDL_ShowWindow")(window);
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  const int r = Real<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects")(
      window, rects, count);
  NoteUpdate();
  return r;
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
  const int r = Real<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface")(window);
  NoteUpdate();
  return r;
}

int nanosleep(const timespec* request, timespec* remaining) {
  const bool twenty = request != nullptr && request->tv_sec == 0 && request->tv_nsec == 20000000;
  const int r = Real<int (*)(const timespec*, timespec*)>("nanosleep")(request, remaining);
  if (twenty) Note("sleep20_end");
  return r;
}

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const int r = OpenWatched("open", path, flags, args);
  va_end(args);
  return r;
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const int r = OpenWatched("open64", path, flags, args);
  va_end(args);
  return r;
}

FILE* fopen(const char* path, const char* mode) {
  NoteFile(path);
  return Real<FILE* (*)(const char*, const char*)>("fopen")(path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
  NoteFile(path);
  return Real<FILE* (*)(const char*, const char*)>("fopen64")(path, mode);
}

}  // extern "C"
