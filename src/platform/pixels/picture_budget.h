// The memory that decoded pictures may hold, for all the pictures of a process
// together, and the share of it that each decoded picture holds while it lives.
#pragma once

#include <atomic>
#include <cstdint>

namespace tq::platform {

class PictureBudget {
 public:
  explicit PictureBudget(std::uint64_t bytes) : total_(bytes) {}
  PictureBudget(const PictureBudget&) = delete;
  PictureBudget& operator=(const PictureBudget&) = delete;

  // Takes `bytes` of the budget when that much is left.
  bool take(std::uint64_t bytes);
  void giveBack(std::uint64_t bytes) { used_.fetch_sub(bytes); }
  std::uint64_t used() const { return used_.load(); }

 private:
  const std::uint64_t total_;
  std::atomic<std::uint64_t> used_{0};
};

// Bytes of a budget, given back when the share goes; moved, never copied.
class BudgetShare {
 public:
  BudgetShare() = default;
  // Nothing held when the budget has less than `bytes` left.
  static BudgetShare Take(PictureBudget& budget, std::uint64_t bytes);
  ~BudgetShare() { release(); }
  BudgetShare(const BudgetShare&) = delete;
  BudgetShare& operator=(const BudgetShare&) = delete;
  BudgetShare(BudgetShare&& other) noexcept : budget_(other.budget_), bytes_(other.bytes_) {
    other.budget_ = nullptr;
  }
  BudgetShare& operator=(BudgetShare&& other) noexcept;
  explicit operator bool() const { return budget_ != nullptr; }

 private:
  void release();
  PictureBudget* budget_ = nullptr;
  std::uint64_t bytes_ = 0;
};

// The budget for a machine with `physicalBytes` of memory and a process whose
// address space may grow to `addressSpaceBytes` (0: unknown or unlimited):
// 1 GiB, or a quarter of either when that is less.
std::uint64_t PictureBudgetFor(std::uint64_t physicalBytes, std::uint64_t addressSpaceBytes);

// The budget of this process, from this machine's figures, made on first use
// and never destroyed.
PictureBudget& ProcessPictureBudget();

}  // namespace tq::platform
