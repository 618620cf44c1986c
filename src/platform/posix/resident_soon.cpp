/* Memory made resident in the background, for the POSIX backends.
 *
 * Implements: MakeResidentSoon with Linux's madvise(MADV_POPULATE_WRITE),
 *   which faults the pages in as a write would and writes nothing, on a
 *   detached thread with a small stack. A fresh page costs the first write
 *   into it a trap and a page of zeroes; done here, beside the thread that
 *   will write, it costs that thread nothing.
 * Limitations: Linux 5.14 or later; elsewhere, or when no thread can be
 *   started, nothing happens and the first writes pay as before. Only whole
 *   pages inside the range are asked for.
 * Dependencies: POSIX threads, Linux madvise.
 */
#include "platform/posix/resident_soon.h"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <new>

namespace tq::platform {
namespace {

// 64 pages at a time.
constexpr std::size_t kPiece = 256 * 1024;

struct Range {
  void* begin;
  std::size_t bytes;
};

void* Populate(void* given) {
  const Range range = *static_cast<Range*>(given);
  delete static_cast<Range*>(given);
#ifdef MADV_POPULATE_WRITE
  // A piece at a time: the system holds the process's memory map for each
  // call, and a thread that maps or unmaps memory meanwhile waits for it.
  // Fails harmlessly on memory that was let go of meanwhile.
  auto* at = static_cast<std::uint8_t*>(range.begin);
  for (std::size_t done = 0; done < range.bytes; done += kPiece) {
    if (madvise(at + done, std::min(kPiece, range.bytes - done), MADV_POPULATE_WRITE) != 0) break;
  }
#else
  (void)range;
#endif
  return nullptr;
}

}  // namespace

void MakeResidentSoon(const void* begin, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  const long page = sysconf(_SC_PAGE_SIZE);
  if (page <= 0 || begin == nullptr) return;
  const auto size = static_cast<std::uintptr_t>(page);
  const auto first = (reinterpret_cast<std::uintptr_t>(begin) + size - 1) / size * size;
  const auto end = (reinterpret_cast<std::uintptr_t>(begin) + bytes) / size * size;
  if (end <= first) return;
  auto* range = new (std::nothrow) Range{reinterpret_cast<void*>(first), end - first};
  if (range == nullptr) return;
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) {
    delete range;
    return;
  }
  pthread_attr_setstacksize(&attributes, 64 * 1024);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  pthread_t thread;
  if (pthread_create(&thread, &attributes, &Populate, range) != 0) delete range;
  pthread_attr_destroy(&attributes);
#else
  (void)begin;
  (void)bytes;
#endif
}

}  // namespace tq::platform
