// The end of a game that has run out of file descriptors, and the check of their limit at the start.
#include "platform/posix/descriptors.h"

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tq::platform {

void EndForNoDescriptors() {
  static std::atomic<bool> ending{false};
  if (ending.exchange(true)) {
    for (;;) pause();
  }
  rlimit limit{};
  char line[160];
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    std::snprintf(line, sizeof line, "TQ-316 SPEED: out of file descriptors (ulimit -n %llu; the game needs %d)\n",
                  static_cast<unsigned long long>(limit.rlim_cur), kDescriptorsNeeded);
  } else {
    std::snprintf(line, sizeof line, "TQ-316 SPEED: out of file descriptors (the system's are all in use)\n");
  }
  // write(): no stdio lock, which another thread might hold.
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, std::char_traits<char>::length(line));
  std::_Exit(1);
}

void EndUnlessDescriptorsForTheGame() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
      limit.rlim_cur >= static_cast<rlim_t>(kDescriptorsNeeded)) {
    return;
  }
  const rlim_t wanted = static_cast<rlim_t>(kDescriptorsNeeded);
  limit.rlim_cur = limit.rlim_max == RLIM_INFINITY || limit.rlim_max > wanted ? wanted : limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
  if (limit.rlim_cur < wanted) EndForNoDescriptors();
}

}  // namespace tq::platform
