/* Asks a Wayland compositor, before SDL starts on it, whether it has what SDL
 * needs.
 *
 * Implements: WaylandDisplayUnusable. It connects to the compositor itself
 *   and lists the compositor's globals in one round trip, waiting for its
 *   answer no longer than kDisplayAnswerMs (a socket that accepts the
 *   connection and never answers held the game for good). SDL 2.26 starts on
 *   a compositor without a seat (weston's headless back end) and then
 *   crashes inside its own start; the game instead says that it cannot open
 *   the display, and the X display is tried next where there is one.
 * Limitations: the compositor may still die between this question and SDL's
 *   own connection; the start guard (sdl_start_guard.cpp) covers that.
 *   libwayland-client is looked for only as libwayland-client.so.0; without it
 *   SDL cannot start on Wayland either, which SDL itself then reports.
 * Dependencies: the dynamic loader, libwayland-client (loaded, not linked, so
 *   that the game runs where there is no Wayland at all).
 */
#include "platform/sdl/sdl_wayland_probe.h"

#include <dlfcn.h>
#include <poll.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/sdl/sdl_x11_probe.h"

namespace tq::platform {
namespace {

// The library's calls, by the shapes its header gives them, with its types
// as opaque pointers.
using Connect = void* (*)(const char* name);
using Disconnect = void (*)(void* display);
using MarshalConstructor = void* (*)(void* proxy, std::uint32_t opcode, const void* interface, ...);
using AddListener = int (*)(void* proxy, void (**listener)(void), void* data);
using ProxyDestroy = void (*)(void* proxy);
using GetFd = int (*)(void* display);
using DisplayCall = int (*)(void* display);  // prepare_read, read_events, dispatch_pending, flush
using CancelRead = void (*)(void* display);
constexpr std::uint32_t kSync = 0;         // wl_display.sync
constexpr std::uint32_t kGetRegistry = 1;  // wl_display.get_registry

struct Offered {
  bool seat = false, compositor = false, shm = false, shell = false;
};

void OnGlobal(void* data, void*, std::uint32_t, const char* interface, std::uint32_t) {
  auto& offered = *static_cast<Offered*>(data);
  if (std::strcmp(interface, "wl_seat") == 0) offered.seat = true;
  if (std::strcmp(interface, "wl_compositor") == 0) offered.compositor = true;
  if (std::strcmp(interface, "wl_shm") == 0) offered.shm = true;
  if (std::strcmp(interface, "xdg_wm_base") == 0) offered.shell = true;
}
void OnGlobalRemove(void*, void*, std::uint32_t) {}
void OnDone(void* data, void*, std::uint32_t) { *static_cast<bool*>(data) = true; }

// The registry's listener: its two events in the order of the protocol.
struct RegistryListener {
  void (*global)(void*, void*, std::uint32_t, const char*, std::uint32_t);
  void (*globalRemove)(void*, void*, std::uint32_t);
};

struct CallbackListener {
  void (*done)(void*, void*, std::uint32_t);
};

template <typename F>
F Find(void* library, const char* name) {
  return reinterpret_cast<F>(dlsym(library, name));
}

enum class Roundtrip { Done, Broken, Unanswered };

// wl_display_roundtrip with a deadline: a sync request, and the events read
// as they come until its callback is done.
struct Library {
  MarshalConstructor marshal;
  AddListener addListener;
  ProxyDestroy destroy;
  GetFd getFd;
  DisplayCall prepareRead, readEvents, dispatchPending, flush;
  CancelRead cancelRead;
  const void* callbackInterface;
};
Roundtrip RoundtripWithin(const Library& wl, void* connection, int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  bool done = false;
  static const CallbackListener kListener{&OnDone};
  void* callback = wl.marshal(connection, kSync, wl.callbackInterface, nullptr);
  if (callback == nullptr ||
      wl.addListener(callback, reinterpret_cast<void (**)(void)>(const_cast<CallbackListener*>(&kListener)), &done) != 0) {
    if (callback != nullptr) wl.destroy(callback);
    return Roundtrip::Broken;
  }
  Roundtrip result = Roundtrip::Done;
  while (!done) {
    if (wl.prepareRead(connection) != 0) {
      if (wl.dispatchPending(connection) < 0) result = Roundtrip::Broken;
      if (result != Roundtrip::Done) break;
      continue;
    }
    if (wl.flush(connection) < 0 && errno != EAGAIN) {
      wl.cancelRead(connection);
      result = Roundtrip::Broken;
      break;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{wl.getFd(connection), POLLIN, 0};
    const int ready = left.count() > 0 ? poll(&p, 1, static_cast<int>(left.count())) : 0;
    if (ready <= 0) {
      wl.cancelRead(connection);
      if (ready < 0 && errno == EINTR) continue;
      result = ready == 0 ? Roundtrip::Unanswered : Roundtrip::Broken;
      break;
    }
    if (wl.readEvents(connection) < 0 || wl.dispatchPending(connection) < 0) {
      result = Roundtrip::Broken;
      break;
    }
  }
  wl.destroy(callback);
  return result;
}

}  // namespace

std::string WaylandDisplayUnusable(int& socket) {
  socket = -1;
  const char* name = std::getenv("WAYLAND_DISPLAY");
  const std::string display = std::string("the Wayland display \"") + (name != nullptr ? name : "wayland-0") + "\"";
  // Kept loaded: SDL loads the same library right after.
  void* wayland = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
  if (wayland == nullptr) return {};  // SDL finds no Wayland either and says so
  auto connect = Find<Connect>(wayland, "wl_display_connect");
  auto disconnect = Find<Disconnect>(wayland, "wl_display_disconnect");
  const Library wl{Find<MarshalConstructor>(wayland, "wl_proxy_marshal_constructor"),
                   Find<AddListener>(wayland, "wl_proxy_add_listener"),
                   Find<ProxyDestroy>(wayland, "wl_proxy_destroy"),
                   Find<GetFd>(wayland, "wl_display_get_fd"),
                   Find<DisplayCall>(wayland, "wl_display_prepare_read"),
                   Find<DisplayCall>(wayland, "wl_display_read_events"),
                   Find<DisplayCall>(wayland, "wl_display_dispatch_pending"),
                   Find<DisplayCall>(wayland, "wl_display_flush"),
                   Find<CancelRead>(wayland, "wl_display_cancel_read"),
                   dlsym(wayland, "wl_callback_interface")};
  const void* registryInterface = dlsym(wayland, "wl_registry_interface");
  if (!connect || !disconnect || !wl.marshal || !wl.addListener || !wl.destroy || !wl.getFd || !wl.prepareRead ||
      !wl.readEvents || !wl.dispatchPending || !wl.flush || !wl.cancelRead || !wl.callbackInterface ||
      !registryInterface) {
    return {};
  }

  void* connection = connect(nullptr);
  if (connection == nullptr) return display + " did not answer";
  Offered offered;
  static const RegistryListener kListener{&OnGlobal, &OnGlobalRemove};
  void* registry = wl.marshal(connection, kGetRegistry, registryInterface, nullptr);
  Roundtrip listed = Roundtrip::Broken;
  if (registry != nullptr &&
      wl.addListener(registry, reinterpret_cast<void (**)(void)>(const_cast<RegistryListener*>(&kListener)),
                     &offered) == 0) {
    listed = RoundtripWithin(wl, connection, kDisplayAnswerMs);
  }
  if (registry != nullptr) wl.destroy(registry);
  std::string why;
  if (listed == Roundtrip::Unanswered) {
    why = "the display \"" + std::string(name != nullptr ? name : "wayland-0") + "\" does not answer";
  } else if (listed == Roundtrip::Broken) {
    why = display + " broke off the connection";
  } else if (!offered.seat) {
    why = display + " offers no seat (no keyboard or pointer)";
  } else if (!offered.compositor || !offered.shm || !offered.shell) {
    why = display + " offers no windows SDL can draw in";
  }
  if (!why.empty()) {
    disconnect(connection);
    return why;
  }
  // Kept open and never read: the compositor sends it nothing more than the
  // odd global that comes or goes.
  socket = wl.getFd(connection);
  return {};
}

}  // namespace tq::platform
