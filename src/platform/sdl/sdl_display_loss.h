// A display that goes away ends the game with one line on stderr and exit code 1.
// Limitations: X11 and Wayland only. Depends on: SDL2, the dynamic loader,
// libX11 and libwayland-client; only in the .cpp file.
#pragma once

#include <atomic>
#include <cstddef>

struct SDL_Window;

namespace tq::platform {

// On the window thread, before SDL's video part starts: from then on a broken
// connection to an X server ends the process wherever it is noticed.
void EndTheProcessWhenTheXConnectionBreaks();

// On the window thread, once the window exists: a thread of its own waits on
// the display connection's socket and ends the process when the display
// hangs up, also while SDL is stuck waiting for it.
void WatchTheDisplayConnection(SDL_Window* window);

// The same for a connection socket of the game's own (`fd`), from before SDL
// starts; a hang-up counts only while `armed` is set.
void WatchTheDisplaySocket(int fd, const std::atomic<bool>& armed);

// For a quit that SDL reports without a close of the window: true when it
// comes from a broken connection to a Wayland compositor.
bool WaylandConnectionBroken(SDL_Window* window);

// Writes the line and ends the process with exit code 1, without running any
// destructor or exit handler; when two threads find the display gone at once,
// the second waits for the first to end the process.
[[noreturn]] void EndForLostDisplay();

// The same for any line about the display (`length` bytes, its newline
// included), shared with EndForLostDisplay, so that of two threads that find
// the display gone in two ways only one says so. Safe in a signal handler.
[[noreturn]] void EndWithLine(const char* line, std::size_t length);

}  // namespace tq::platform
