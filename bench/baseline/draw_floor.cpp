// draw_floor: what showing one 32 x 32 glyph on an SDL window costs at the least,
// each way it can reach the window, alternated in blocks in one process.
//
// Usage: draw_floor [--draws N] [--rounds R] [--idle-draws N]   (needs an X display)
// A window thread owns the SDL window as the game's does (the game's hints,
// flags and small-window client size; a memory BackBuffer behind one lock,
// restored on every expose). The main thread plays the game thread. In each of
// R rounds, N / R draws are timed each way, one way after the other:
//   same_us        the window thread itself copies the glyph into the window
//                  surface and updates that rectangle: one thread, no hand-off;
//   handoff_us     the game's way today: the glyph into the BackBuffer under its
//                  lock, then an SDL user event asks the window thread to put
//                  the rectangle on the window, and the game thread waits for it;
//   direct_shm_us  the game thread draws onto the window itself, through an X
//                  connection of its own: the glyph into the BackBuffer and a
//                  MIT-SHM image under the BackBuffer's lock, XShmPutImage,
//                  XSync (so the server has drawn it, as SDL's update waits too);
//   direct_put_us  the same with a plain XPutImage (the pixels through the socket).
// --idle-draws N times N more hand-offs and N more direct draws, each after 250 ms
// of 5 ms sleeps (idle_handoff_us, idle_direct_us), as the computer's moves come.
// Every figure is a `figure` line (bench/desktop/figures.h).
//
// Why the direct way keeps the window right: every put onto the window, the
// window thread's repaint as well as the game thread's glyph, happens under the
// BackBuffer's lock and ends with a round trip to the server, so the server has
// carried out one before the other begins even though they come on two
// connections, whose requests the server otherwise orders as it likes.
#include <SDL.h>
#include <SDL_syswm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "../desktop/figures.h"

// Last: Xlib's macros (None, Status, ...) would clash with the names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace {

using Steady = std::chrono::steady_clock;

double UsSince(Steady::time_point start) {
  return std::chrono::duration<double, std::micro>(Steady::now() - start).count();
}

// The game's small window: its client area.
constexpr int kWindowW = 880, kWindowH = 330;
constexpr int kGlyph = 32;
constexpr int kIdleMs = 250;

// The cell of the i-th draw, as the LCD lays out its 20 x 4 cells, and the
// glyph's colour: every draw changes the cell's pixels.
int CellX(int i) { return 123 + 32 * (i % 20); }
int CellY(int i) { return 86 + 32 * ((i / 20) % 4); }
std::uint32_t Ink(int i) { return i % 2 ? 0x203020u : 0x90a080u; }

// The window thread's world: the window, and the BackBuffer with its lock.
struct GameWindow {
  std::mutex lock;  // every use of the BackBuffer and every put onto the window
  std::vector<std::uint32_t> backBuffer = std::vector<std::uint32_t>(kWindowW * kWindowH, 0);
  SDL_Window* sdl = nullptr;
  Uint32 requestType = 0;
  ::Window xid = 0;
  std::atomic<bool> painted{false};
  std::atomic<bool> failed{false};
};

struct Request {
  enum class Kind { Show, SameThreadBlock } kind = Kind::Show;
  int first = 0, count = 1;     // the draws: Show puts draw `first`
  std::vector<double>* us = nullptr;  // SameThreadBlock: the timings
  bool done = false;            // guarded by doneMutex
};
std::mutex doneMutex;
std::condition_variable doneCv;

void GlyphInto(std::uint32_t* pixels, int pitch, int x, int y, std::uint32_t ink) {
  for (int j = 0; j < kGlyph; ++j) {
    std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y + j) * pitch + x;
    for (int i = 0; i < kGlyph; ++i) row[i] = ((i ^ j) & 4) ? ink : 0x101010u;
  }
}

// Window thread: a rectangle of the BackBuffer onto the window, shown when it returns.
void PutFromBackBuffer(GameWindow& w, int x, int y, int width, int height) {
  SDL_Surface* s = SDL_GetWindowSurface(w.sdl);
  if (s == nullptr) return;
  for (int j = 0; j < height; ++j) {
    std::memcpy(static_cast<Uint8*>(s->pixels) + (y + j) * s->pitch + x * 4,
                w.backBuffer.data() + static_cast<std::size_t>(y + j) * kWindowW + x,
                static_cast<std::size_t>(width) * 4);
  }
  SDL_Rect r{x, y, width, height};
  SDL_UpdateWindowSurfaceRects(w.sdl, &r, 1);
}

void CarryOut(GameWindow& w, Request& r) {
  if (r.kind == Request::Kind::Show) {
    std::lock_guard hold(w.lock);
    PutFromBackBuffer(w, CellX(r.first), CellY(r.first), kGlyph, kGlyph);
    return;
  }
  // The same-thread floor: straight into the window's surface, no BackBuffer.
  for (int i = r.first; i < r.first + r.count; ++i) {
    const auto start = Steady::now();
    SDL_Surface* s = SDL_GetWindowSurface(w.sdl);
    GlyphInto(static_cast<std::uint32_t*>(s->pixels), s->pitch / 4, CellX(i), CellY(i), Ink(i));
    SDL_Rect rect{CellX(i), CellY(i), kGlyph, kGlyph};
    SDL_UpdateWindowSurfaceRects(w.sdl, &rect, 1);
    r.us->push_back(UsSince(start));
  }
}

void RunWindowThread(GameWindow& w) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_Init(SDL_INIT_VIDEO) != 0 ||
      (w.sdl = SDL_CreateWindow("draw_floor", 0, 0, kWindowW, kWindowH,
                                SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE)) == nullptr ||
      SDL_GetWindowSurface(w.sdl) == nullptr || !SDL_GetWindowWMInfo(w.sdl, &info) ||
      info.subsystem != SDL_SYSWM_X11 ||
      SDL_GetWindowSurface(w.sdl)->format->format != SDL_PIXELFORMAT_XRGB8888) {
    std::fprintf(stderr, "draw_floor: no X11 window with 32-bit pixels: %s\n", SDL_GetError());
    w.failed = true;
    return;
  }
  w.xid = info.info.x11.window;
  w.requestType = SDL_RegisterEvents(1);
  SDL_ShowWindow(w.sdl);
  SDL_Event e;
  while (SDL_WaitEvent(&e) == 1) {
    if (e.type == w.requestType) {
      auto* r = static_cast<Request*>(e.user.data1);
      CarryOut(w, *r);
      {
        std::lock_guard hold(doneMutex);
        r->done = true;
      }
      doneCv.notify_all();
    } else if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                             e.window.event == SDL_WINDOWEVENT_SHOWN)) {
      std::lock_guard hold(w.lock);
      PutFromBackBuffer(w, 0, 0, kWindowW, kWindowH);
      w.painted = true;
    }
  }
}

// Game thread: has the window thread carry out the request and waits for it.
void OnWindowThread(GameWindow& w, Request& r) {
  SDL_Event e{};
  e.type = w.requestType;
  e.user.type = w.requestType;
  e.user.data1 = &r;
  if (SDL_PushEvent(&e) != 1) std::abort();
  std::unique_lock wait(doneMutex);
  doneCv.wait(wait, [&] { return r.done; });
}

double TimedHandOff(GameWindow& w, int i) {
  const auto start = Steady::now();
  {
    std::lock_guard hold(w.lock);
    GlyphInto(w.backBuffer.data(), kWindowW, CellX(i), CellY(i), Ink(i));
  }
  Request r;
  r.first = i;
  OnWindowThread(w, r);
  return UsSince(start);
}

// The game thread's own connection to the X server, drawing onto the window
// that SDL's connection created.
class DirectDrawer {
 public:
  explicit DirectDrawer(GameWindow& w) : w_(w) {
    d_ = XOpenDisplay(nullptr);
    XWindowAttributes a{};
    if (d_ == nullptr || !XGetWindowAttributes(d_, w.xid, &a) || !XShmQueryExtension(d_)) {
      std::fprintf(stderr, "draw_floor: no second connection with MIT-SHM to the window\n");
      std::exit(1);
    }
    gc_ = XCreateGC(d_, w.xid, 0, nullptr);
    shmImage_ = XShmCreateImage(d_, a.visual, static_cast<unsigned>(a.depth), ZPixmap, nullptr, &shm_,
                                kGlyph, kGlyph);
    shm_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(shmImage_->bytes_per_line) * kGlyph,
                        IPC_CREAT | 0600);
    shm_.shmaddr = shmImage_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
    shm_.readOnly = False;
    XShmAttach(d_, &shm_);
    XSync(d_, False);
    shmctl(shm_.shmid, IPC_RMID, nullptr);  // gone once both sides let go of it
    plain_.resize(kGlyph * kGlyph);
    plainImage_ = XCreateImage(d_, a.visual, static_cast<unsigned>(a.depth), ZPixmap, 0,
                               reinterpret_cast<char*>(plain_.data()), kGlyph, kGlyph, 32, 0);
    if (shmImage_->bits_per_pixel != 32 || plainImage_->bits_per_pixel != 32) {
      std::fprintf(stderr, "draw_floor: the window's pixels are not 32 bits\n");
      std::exit(1);
    }
  }

  double draw(int i, bool withShm) {
    const auto start = Steady::now();
    const int x = CellX(i), y = CellY(i);
    std::lock_guard hold(w_.lock);
    GlyphInto(w_.backBuffer.data(), kWindowW, x, y, Ink(i));
    XImage* image = withShm ? shmImage_ : plainImage_;
    for (int j = 0; j < kGlyph; ++j) {
      std::memcpy(image->data + j * image->bytes_per_line,
                  w_.backBuffer.data() + static_cast<std::size_t>(y + j) * kWindowW + x, kGlyph * 4);
    }
    if (withShm) {
      XShmPutImage(d_, w_.xid, gc_, image, 0, 0, x, y, kGlyph, kGlyph, False);
    } else {
      XPutImage(d_, w_.xid, gc_, image, 0, 0, x, y, kGlyph, kGlyph);
    }
    // The server has drawn it, and the shared pixels may be written again.
    XSync(d_, False);
    return UsSince(start);
  }

 private:
  GameWindow& w_;
  Display* d_ = nullptr;
  GC gc_{};
  XShmSegmentInfo shm_{};
  XImage* shmImage_ = nullptr;
  XImage* plainImage_ = nullptr;
  std::vector<std::uint32_t> plain_;
};

void Idle() {
  for (int slept = 0; slept < kIdleMs; slept += 5) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

}  // namespace

int main(int argc, char** argv) {
  int draws = 2000, rounds = 20, idleDraws = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--draws") == 0) draws = std::atoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::atoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "--idle-draws") == 0) idleDraws = std::atoi(argv[i + 1]);
    else draws = -1;
  }
  if (argc % 2 == 0 || draws < 1 || rounds < 1 || idleDraws < 0) {
    std::fprintf(stderr, "usage: draw_floor [--draws N] [--rounds R] [--idle-draws N]\n");
    return 2;
  }
  static GameWindow w;
  std::thread([] { RunWindowThread(w); }).detach();
  while (!w.painted && !w.failed) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (w.failed) return 1;
  DirectDrawer direct(w);

  std::vector<double> same, handOff, directShm, directPut, idleHandOff, idleDirect;
  const int block = std::max(1, draws / rounds);
  int i = 0;
  for (int round = 0; round < rounds; ++round) {
    Request r;
    r.kind = Request::Kind::SameThreadBlock;
    r.first = i;
    r.count = block;
    r.us = &same;
    OnWindowThread(w, r);
    i += block;
    for (int k = 0; k < block; ++k, ++i) handOff.push_back(TimedHandOff(w, i));
    for (int k = 0; k < block; ++k, ++i) directShm.push_back(direct.draw(i, true));
    for (int k = 0; k < block; ++k, ++i) directPut.push_back(direct.draw(i, false));
  }
  for (int k = 0; k < idleDraws; ++k) {
    Idle();
    idleHandOff.push_back(TimedHandOff(w, i++));
    Idle();
    idleDirect.push_back(direct.draw(i++, true));
  }
  tq::bench::PrintFigure("same_us", same, "us");
  tq::bench::PrintFigure("handoff_us", handOff, "us");
  tq::bench::PrintFigure("direct_shm_us", directShm, "us");
  tq::bench::PrintFigure("direct_put_us", directPut, "us");
  if (idleDraws > 0) {
    tq::bench::PrintFigure("idle_handoff_us", idleHandOff, "us");
    tq::bench::PrintFigure("idle_direct_us", idleDirect, "us");
  }
  // The window thread is still inside SDL: end here, as the game does.
  std::fflush(stdout);
  std::_Exit(0);
}
