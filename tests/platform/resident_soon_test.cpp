// Memory made resident in the background: the pages the rows reach, and no others.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/resident_soon.h"

namespace tq::platform {
namespace {

// Fresh anonymous pages, none of them resident until something touches them.
class FreshPages {
 public:
  explicit FreshPages(std::size_t pages) : page_(static_cast<std::size_t>(sysconf(_SC_PAGE_SIZE))), count_(pages) {
    void* at = mmap(nullptr, page_ * count_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    base_ = at == MAP_FAILED ? nullptr : static_cast<std::uint8_t*>(at);
  }
  ~FreshPages() {
    if (base_ != nullptr) munmap(base_, page_ * count_);
  }
  std::uint8_t* base() const { return base_; }
  std::size_t page() const { return page_; }
  std::vector<bool> resident() const {
    std::vector<unsigned char> in(count_);
    EXPECT_EQ(mincore(base_, page_ * count_, in.data()), 0);
    std::vector<bool> out(count_);
    for (std::size_t i = 0; i < count_; ++i) out[i] = (in[i] & 1) != 0;
    return out;
  }

 private:
  std::size_t page_, count_;
  std::uint8_t* base_ = nullptr;
};

bool PopulatingWorksHere() {
#ifdef MADV_POPULATE_WRITE
  FreshPages probe(1);
  return probe.base() != nullptr && madvise(probe.base(), probe.page(), MADV_POPULATE_WRITE) == 0;
#else
  return false;
#endif
}

TEST(MakeResidentSoon, ThePagesTheRowsReachAndNoOthers) {
  if (!PopulatingWorksHere()) GTEST_SKIP() << "the system cannot make memory resident without writing it";
  struct Case {
    const char* name;
    double offset, stride, row;  // in pages
    int rows;
    std::string want;  // one letter a page: R resident, - not
  };
  const Case cases[] = {
      // Each row reaches into a second page; the two pages between rows are left.
      {"rows far apart", 0.25, 4, 1, 4, "RR--RR--RR--RR----------"},
      // Rows narrower than their stride by less than a page: the gaps' pages
      // are asked for with them.
      {"rows close together", 0, 2, 1.5, 4, "RRRRRRRR----------------"},
      {"one row of many pages", 1, 0, 5, 1, "-RRRRR------------------"},
      {"no row", 0, 4, 1, 0, "------------------------"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshPages pages(c.want.size());
    ASSERT_NE(pages.base(), nullptr);
    const auto bytes = [&](double inPages) { return static_cast<std::size_t>(inPages * pages.page()); };
    MakeResidentSoon(pages.base() + bytes(c.offset), bytes(c.stride), bytes(c.row), c.rows);
    const auto shown = [&] {
      std::string s;
      for (bool r : pages.resident()) s += r ? 'R' : '-';
      return s;
    };
    // The thread is done once every page wanted is resident (or, for no
    // rows at all, never starts); a page it must not touch would be seen
    // then. The wait's bound only ends a wait for pages that never come.
    const auto residents = [](const std::string& s) { return std::count(s.begin(), s.end(), 'R'); };
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (c.rows > 0 && residents(shown()) < residents(c.want) && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::yield();
    }
    EXPECT_EQ(shown(), c.want);
  }
}

}  // namespace
}  // namespace tq::platform
