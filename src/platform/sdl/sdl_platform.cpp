/* The platform of the SDL backend, as the desktop game links it.
 *
 * Implements: ThePlatform(), one Platform made of the SDL backend's parts,
 *   the memory pixel surfaces as its Graphics and the kit's BeastLink as the
 *   friend game's link (its own network thread, started at the first open).
 *   Making it also points libX11 at an empty compose table (XCOMPOSEFILE, when
 *   the user has not set it and the game starts on X11), gives the threads
 *   to come a workable stack under a tiny `ulimit -s`, and ends the game
 *   with its line when `ulimit -n` leaves too few file descriptors. Its files
 *   read the pictures ahead when the game says which it will read.
 * Limitations: text collation is the portable one, not the desktop locale's.
 *   The parts are made once and never destroyed: the process ends through
 *   Process::exit while the window thread still uses them.
 * Dependencies: SDL2 (through the parts), the pixels library, the kit's
 *   Beast link, the platform layer's portable text services.
 */
#include <cstdlib>
#include <cstring>

#include "platform/kit/beast_link.h"
#include "platform/pixels/pixel_graphics.h"
#include "platform/portable_text.h"
#include "platform/posix/descriptors.h"
#include "platform/posix/posix_clock.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_process.h"
#include "platform/posix/thread_stacks.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_wave.h"
#include "platform/sdl/sdl_window.h"

namespace tq::platform {
namespace {

bool StartsOnX11First() {
  const char* display = std::getenv("DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const bool named = driver != nullptr && driver[0] != '\0';
  return display != nullptr && display[0] != '\0' && (!named || std::strcmp(driver, "x11") == 0);
}

}  // namespace

Platform& ThePlatform() {
  static Platform& platform = [] () -> Platform& {
    // The game takes no text input, so libX11 need not read the desktop's
    // compose table (half a megabyte, a character at a time, some 9 ms of the
    // start): an empty one unless the user names one. Set here, before any
    // thread starts, as the environment is not safe to change later. Only
    // where the game starts on X11 (the window tries X11 first where DISPLAY
    // is set): xkbcommon, which SDL's Wayland part uses, reads the same
    // variable and complains on stderr about /dev/null.
    if (StartsOnX11First()) setenv("XCOMPOSEFILE", "/dev/null", 0);
    GiveThreadsAWorkableStack();
    // First of all: with too few descriptors the start would fail in ways
    // that say nothing of them.
    EndUnlessDescriptorsForTheGame();
    auto* keys = new SdlKeyState;
    auto* process = new PosixProcess;
    // The pictures' bytes are read ahead while SDL and the window start.
    auto* files = new PosixFiles(/*readsAhead=*/true);
    auto* clock = new PosixClock;
    return *new Platform{*clock,                 *keys,
                         *new PixelGraphics,     *new SdlWindowSystem(*keys, *files, *process, *clock),
                         *new SdlWavePlayer(*files), *files,
                         PortableTextServices(),  *process,
                         *new BeastLink};
  }();
  return platform;
}

}  // namespace tq::platform
