// The memory budget of the decoded pictures: shares taken and given back, and
// the size of the process's budget from the machine's memory; and the work of
// decoding, taken and kept or given back.
#include "platform/pixels/picture_budget.h"

#include <algorithm>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#include <unistd.h>
#elif defined(_WIN32)
#include <windows.h>
#endif

namespace tq::platform {

bool PictureBudget::take(std::uint64_t bytes) {
  std::uint64_t used = used_.load();
  do {
    if (bytes > total_ || used > total_ - bytes) return false;
  } while (!used_.compare_exchange_weak(used, used + bytes));
  return true;
}

bool PictureBudget::takeWork(std::uint64_t pixels) {
  std::uint64_t used = workUsed_.load();
  do {
    if (pixels > work_ || used > work_ - pixels) return false;
  } while (!workUsed_.compare_exchange_weak(used, used + pixels));
  return true;
}

DecodingWork DecodingWork::Take(PictureBudget& budget, std::uint64_t pixels) {
  DecodingWork work;
  if (pixels <= kFreeDecodingWork) {
    work.granted_ = true;
  } else if (budget.takeWork(pixels)) {
    work.budget_ = &budget;
    work.pixels_ = pixels;
    work.granted_ = true;
  }
  return work;
}

void DecodingWork::giveBack() {
  if (budget_ != nullptr) budget_->giveBackWork(pixels_);
  budget_ = nullptr;
}

BudgetShare BudgetShare::Take(PictureBudget& budget, std::uint64_t bytes) {
  BudgetShare share;
  if (budget.take(bytes)) {
    share.budget_ = &budget;
    share.bytes_ = bytes;
  }
  return share;
}

BudgetShare& BudgetShare::operator=(BudgetShare&& other) noexcept {
  if (this != &other) {
    release();
    budget_ = other.budget_;
    bytes_ = other.bytes_;
    other.budget_ = nullptr;
  }
  return *this;
}

void BudgetShare::release() {
  if (budget_ != nullptr) budget_->giveBack(bytes_);
  budget_ = nullptr;
}

std::uint64_t PictureBudgetFor(std::uint64_t physicalBytes, std::uint64_t addressSpaceBytes) {
  // The game's own pictures take some 4 MiB. A quarter leaves room beside the
  // pictures for the rest of the game and for what decoding one picture needs
  // for a moment (its file, and a JPEG's coefficients).
  std::uint64_t budget = std::uint64_t{1} << 30;
  if (physicalBytes != 0) budget = std::min(budget, physicalBytes / 4);
  if (addressSpaceBytes != 0) budget = std::min(budget, addressSpaceBytes / 4);
  return budget;
}

PictureBudget& ProcessPictureBudget() {
  static PictureBudget& budget = [] () -> PictureBudget& {
    std::uint64_t physical = 0, addressSpace = 0;
#if defined(__unix__) || defined(__APPLE__)
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && pageSize > 0) physical = static_cast<std::uint64_t>(pages) * pageSize;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
      addressSpace = limit.rlim_cur;
    }
#elif defined(_WIN32)
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (GlobalMemoryStatusEx(&status)) {
      physical = status.ullTotalPhys;
      addressSpace = status.ullTotalVirtual;
    }
#endif
    // Never destroyed: pictures may still give their shares back while the
    // process ends.
    return *new PictureBudget(PictureBudgetFor(physical, addressSpace));
  }();
  return budget;
}

}  // namespace tq::platform
