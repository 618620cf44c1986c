// The address space left: RLIMIT_AS less the size /proc/self/statm gives.
#include "platform/posix/address_space.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace tq::platform {

std::optional<std::uint64_t> AddressSpaceLeft() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  // Read into a buffer on the stack: nothing allocated when little is left.
  const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  char text[64];
  const ssize_t n = read(fd, text, sizeof text - 1);
  close(fd);
  if (n <= 0) return std::nullopt;
  std::uint64_t pages = 0;
  ssize_t i = 0;
  for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) pages = pages * 10 + (text[i] - '0');
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (i == 0 || pageSize <= 0) return std::nullopt;
  const std::uint64_t mapped = pages * static_cast<std::uint64_t>(pageSize);
  return mapped >= limit.rlim_cur ? 0 : limit.rlim_cur - mapped;
}

}  // namespace tq::platform
