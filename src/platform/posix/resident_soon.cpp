/* Memory made resident in the background, for the POSIX backends.
 *
 * Implements: MakeResidentSoon with Linux's madvise(MADV_POPULATE_WRITE),
 *   which faults the pages in as a write would and writes nothing, on a
 *   detached thread with a small stack. A fresh page costs the first write
 *   into it a trap and a page of zeroes; done here, beside the thread that
 *   will write, it costs that thread nothing.
 * Limitations: Linux 5.14 or later; elsewhere, or when no thread can be
 *   started, nothing happens and the first writes pay as before. Every page
 *   a row reaches is asked for, also its part outside the row.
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

#ifdef MADV_POPULATE_WRITE
// 64 pages at a time.
constexpr std::size_t kPiece = 256 * 1024;

struct Rows {
  std::uintptr_t first;
  std::size_t stride, bytesPerRow;
  int rows;
};

// A piece at a time: the system holds the process's memory map for each
// call, and a thread that maps or unmaps memory meanwhile waits for it.
// From the last piece to the first: the thread that writes the memory goes
// from its start, and where it comes before this is done the two meet
// halfway instead of each waiting on the same pages. Fails harmlessly on
// memory that was let go of meanwhile.
bool Populate(std::uintptr_t begin, std::uintptr_t end) {
  for (std::uintptr_t top = end; top > begin;) {
    const std::uintptr_t at = top - std::min<std::uintptr_t>(kPiece, top - begin);
    if (madvise(reinterpret_cast<void*>(at), top - at, MADV_POPULATE_WRITE) != 0) return false;
    top = at;
  }
  return true;
}

void* PopulateRows(void* given) {
  const Rows r = *static_cast<Rows*>(given);
  delete static_cast<Rows*>(given);
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGE_SIZE));
  // The pages each row reaches, runs of them joined where rows share or
  // abut pages (rows narrower than their stride by less than a page); the
  // last row first, as in Populate.
  std::uintptr_t runBegin = 0, runEnd = 0;
  for (int y = r.rows - 1; y >= 0; --y) {
    const std::uintptr_t begin = (r.first + y * r.stride) / page * page;
    const std::uintptr_t end = (r.first + y * r.stride + r.bytesPerRow + page - 1) / page * page;
    if (end >= runBegin && runEnd != 0) {
      runBegin = std::min(runBegin, begin);
      continue;
    }
    if (runEnd != 0 && !Populate(runBegin, runEnd)) return nullptr;
    runBegin = begin;
    runEnd = end;
  }
  if (runEnd != 0) Populate(runBegin, runEnd);
  return nullptr;
}
#endif

}  // namespace

void MakeResidentSoon(const void* first, std::size_t stride, std::size_t bytesPerRow, int rows) {
#ifdef MADV_POPULATE_WRITE
  if (first == nullptr || rows <= 0 || bytesPerRow == 0) return;
  auto* given = new (std::nothrow) Rows{reinterpret_cast<std::uintptr_t>(first), stride, bytesPerRow, rows};
  if (given == nullptr) return;
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) {
    delete given;
    return;
  }
  pthread_attr_setstacksize(&attributes, 64 * 1024);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  pthread_t thread;
  if (pthread_create(&thread, &attributes, &PopulateRows, given) != 0) delete given;
  pthread_attr_destroy(&attributes);
#else
  (void)first;
  (void)stride;
  (void)bytesPerRow;
  (void)rows;
#endif
}

}  // namespace tq::platform
