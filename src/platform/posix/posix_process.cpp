/* The process exit of the POSIX backends.
 *
 * Implements: Process::exit, which ends the process at once from any thread:
 *   the output streams are flushed, then the process ends without running the
 *   destructors of static objects or any exit handler.
 * Limitations: no window library is shut down here (SDL on Linux): the other
 *   thread may be inside it at that very moment, and tearing it down under it
 *   could crash the process on its way out; the system releases the display connection and the audio
 *   device with the process.
 * Dependencies: the C standard library only.
 */
#include "platform/posix/posix_process.h"

#include <cstdio>
#include <cstdlib>

namespace tq::platform {

void PosixProcess::exit(int code) {
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace tq::platform
