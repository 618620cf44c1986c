/* The process services of the browser backend.
 *
 * Implements: Process::exit: the page is told (it shows that the game has
 *   ended, with a button to start again), then emscripten's runtime is ended,
 *   which unwinds the game's stack wherever it is and runs nothing more of it.
 * Limitations: the page and its memory stay until it is left or reloaded; no
 *   destructor of a static object runs.
 * Dependencies: emscripten (emscripten_force_exit), web_library.js.
 */
#include "platform/web/web_process.h"

#include <emscripten.h>

#include <cstdio>

#include "platform/web/web_js.h"

namespace tq::platform {

void WebProcess::exit(int code) {
  std::fflush(nullptr);
  tq_web_ended(code);
  emscripten_force_exit(code);
  __builtin_unreachable();
}

}  // namespace tq::platform
