/* Asks a Wayland compositor, before SDL starts on it, whether it has what SDL
 * needs.
 *
 * Implements: WaylandDisplayUnusable. It connects to the compositor itself,
 *   lists the compositor's globals in one round trip and disconnects. SDL 2.26
 *   starts on a compositor without a seat (weston's headless back end) and
 *   then crashes inside its own start; the game instead says that it cannot
 *   open the display, and the X display is tried next where there is one.
 * Limitations: the compositor may still die between this question and SDL's
 *   own connection; the start guard (sdl_start_guard.cpp) covers that.
 *   libwayland-client is looked for only as libwayland-client.so.0; without it
 *   SDL cannot start on Wayland either, which SDL itself then reports.
 * Dependencies: the dynamic loader, libwayland-client (loaded, not linked, so
 *   that the game runs where there is no Wayland at all).
 */
#include "platform/sdl/sdl_wayland_probe.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace tq::platform {
namespace {

// The library's calls, by the shapes its header gives them, with its types
// as opaque pointers.
using Connect = void* (*)(const char* name);
using Disconnect = void (*)(void* display);
using Roundtrip = int (*)(void* display);
using MarshalConstructor = void* (*)(void* proxy, std::uint32_t opcode, const void* interface, ...);
using AddListener = int (*)(void* proxy, void (**listener)(void), void* data);
using ProxyDestroy = void (*)(void* proxy);
using GetFd = int (*)(void* display);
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

// The registry's listener: its two events in the order of the protocol.
struct RegistryListener {
  void (*global)(void*, void*, std::uint32_t, const char*, std::uint32_t);
  void (*globalRemove)(void*, void*, std::uint32_t);
};

template <typename F>
F Find(void* library, const char* name) {
  return reinterpret_cast<F>(dlsym(library, name));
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
  auto roundtrip = Find<Roundtrip>(wayland, "wl_display_roundtrip");
  auto marshal = Find<MarshalConstructor>(wayland, "wl_proxy_marshal_constructor");
  auto addListener = Find<AddListener>(wayland, "wl_proxy_add_listener");
  auto destroy = Find<ProxyDestroy>(wayland, "wl_proxy_destroy");
  auto getFd = Find<GetFd>(wayland, "wl_display_get_fd");
  const void* registryInterface = dlsym(wayland, "wl_registry_interface");
  if (!connect || !disconnect || !roundtrip || !marshal || !addListener || !destroy || !getFd || !registryInterface) return {};

  void* connection = connect(nullptr);
  if (connection == nullptr) return display + " did not answer";
  Offered offered;
  static const RegistryListener kListener{&OnGlobal, &OnGlobalRemove};
  void* registry = marshal(connection, kGetRegistry, registryInterface, nullptr);
  const bool listed = registry != nullptr &&
                      addListener(registry, reinterpret_cast<void (**)(void)>(const_cast<RegistryListener*>(&kListener)),
                                  &offered) == 0 &&
                      roundtrip(connection) >= 0;
  if (registry != nullptr) destroy(registry);
  std::string why;
  if (!listed) {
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
  socket = getFd(connection);
  return {};
}

}  // namespace tq::platform
