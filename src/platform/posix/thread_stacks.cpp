// The default stack of new threads, kept from following a tiny stack limit (glibc's default attributes).
#include "platform/posix/thread_stacks.h"

#include <pthread.h>

namespace tq::platform {

void GiveThreadsAWorkableStack() {
#ifdef __GLIBC__
  // glibc makes a thread's stack as large as the stack limit when none is
  // asked for: 16 KiB under `ulimit -s 16`, where SDL's start overflowed it.
  pthread_attr_t defaults;
  if (pthread_getattr_default_np(&defaults) != 0) return;
  std::size_t size = 0;
  if (pthread_attr_getstacksize(&defaults, &size) == 0 && size < kLeastThreadStack &&
      pthread_attr_setstacksize(&defaults, kLeastThreadStack) == 0) {
    pthread_setattr_default_np(&defaults);
  }
  pthread_attr_destroy(&defaults);
#endif
}

}  // namespace tq::platform
