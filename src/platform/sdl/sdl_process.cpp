/* The process services of the SDL backend.
 *
 * Implements: Process::exit, which ends the process at once from any thread:
 *   the output streams are flushed, then the process ends without running the
 *   destructors of static objects or any exit handler.
 * Limitations: SDL is not shut down here. The other thread may be inside SDL at
 *   that very moment, and tearing SDL down under it could crash the process on
 *   its way out; the system releases the display connection and the audio
 *   device with the process.
 * Dependencies: the C standard library only.
 */
#include "platform/sdl/sdl_process.h"

#include <cstdio>
#include <cstdlib>

namespace tq::platform {

void SdlProcess::exit(int code) {
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace tq::platform
