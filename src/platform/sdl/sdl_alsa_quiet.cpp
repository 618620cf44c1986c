/* Keeps the ALSA library from writing its diagnostics to stderr.
 *
 * Implements: on a machine with no sound card, SDL's ALSA driver tries the
 *   default device and libasound prints a screenful of configuration errors
 *   before SDL reports the failure. The game plays on silently without sound,
 *   so those lines are only noise: libasound's error handler is replaced by one
 *   that says nothing. SDL loads the same shared library, so the handler set
 *   here is the one it meets.
 * Limitations: Linux only (elsewhere this does nothing); ALSA's own diagnostics
 *   are lost for the whole process, SDL's error texts are not affected.
 * Dependencies: the dynamic loader (dlopen); libasound.so.2 when present.
 */
#include "platform/sdl/sdl_alsa_quiet.h"

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace tq::platform {

#if defined(__linux__)
namespace {

// The shape of libasound's error handler: file, line, function, error, format, ...
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void SaysNothing(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAlsaDiagnostics() {
  // Kept loaded for good, so that the handler outlives SDL unloading ALSA.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (alsa == nullptr) return;
  if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
    set(&SaysNothing);
  }
}
#else
void QuietAlsaDiagnostics() {}
#endif

}  // namespace tq::platform
