// ThePlatform() of the headless backend: a HeadlessPlatform with the default options (the working directory's files).
//
// For an executable that links the headless backend as its one backend, as
// the others link theirs (tq316-speed-headless: its command line). The tests
// and tools make HeadlessPlatforms of their own and run the game inside
// HeadlessPlatform::run, which turns the process exit (HeadlessExit, thrown)
// into a return; uncaught, that exit ends the process through std::terminate.
#include "platform/headless/headless_platform.h"

namespace tq::platform {

Platform& ThePlatform() {
  static HeadlessPlatform& headless = *new HeadlessPlatform(HeadlessPlatform::Options{});
  return headless.platform();
}

}  // namespace tq::platform
