// Telling memory that ran out from a lost display, in the SDL backend.
#include "platform/sdl/sdl_out_of_memory.h"

#include <SDL.h>
#include <dlfcn.h>
#include <poll.h>

#include <cstring>

#include "platform/out_of_memory.h"
#include "platform/posix/address_space.h"

namespace tq::platform {
namespace {

// What the window thread's stack, SDL's video part, libX11 with its extensions
// and the game's pictures map while the game starts, with room to spare for
// what libX11 allocates later on (it aborts on some allocations that fail):
// under Xvfb the title came with the start taking 21.4 MiB in the small
// window and 23.0 MiB in the large one. With 22 MiB here the start went on
// at 49 MiB of `ulimit -v` and ran out inside libX11, which aborted.
constexpr std::uint64_t kRoomForTheDisplay = std::uint64_t{28} << 20;

using XConnectionNumber = int (*)(void* display);

}  // namespace

void EndUnlessRoomForTheDisplay() {
  const std::optional<std::uint64_t> left = AddressSpaceLeft();
  if (left && *left < kRoomForTheDisplay) EndForOutOfMemory();
}

void EndIfSdlRanOutOfMemory() {
  // SDL_OutOfMemory()'s own words.
  if (std::strcmp(SDL_GetError(), "Out of memory") == 0) EndForOutOfMemory();
}

bool XConnectionStillUp(void* display) {
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (x11 == nullptr) return false;
  auto number = reinterpret_cast<XConnectionNumber>(dlsym(x11, "XConnectionNumber"));
  const int fd = number != nullptr && display != nullptr ? number(display) : -1;
  if (fd < 0) return false;
  // A server that is gone has hung up its end, whether or not unread bytes
  // are still queued before that.
  pollfd p{fd, POLLRDHUP, 0};
  if (poll(&p, 1, 0) < 0) return false;
  return (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) == 0;
}

}  // namespace tq::platform
