// The memory that decoded pictures may hold, for all the pictures of a process
// together, and the share of it that each decoded picture holds while it lives;
// and the work that decoding may waste on pictures refused after all.
#pragma once

#include <atomic>
#include <cstdint>

namespace tq::platform {

// The work of decoding, counted in pixels decoded (a pass over a picture of
// N pixels is N), that a process may spend at once or lose on pictures refused
// once decoded (damage in the last rows, a missing end): four passes over the
// largest picture the decoders take (kMaxPicturePixels). A picture of at most
// kFreeDecodingWork takes none of it: the game's own pictures (the largest, the
// device, some 0.7 million pixels) decode whatever came before them, and a
// start-up among a few hundred damaged files of that size costs well under a
// second. Larger files that cost much to decode and are then refused, each
// different, cost kDecodingWork at most before every further one is refused
// before it is decoded.
inline constexpr std::uint64_t kDecodingWork = std::uint64_t{256} << 20;
inline constexpr std::uint64_t kFreeDecodingWork = std::uint64_t{1} << 20;

class PictureBudget {
 public:
  explicit PictureBudget(std::uint64_t bytes, std::uint64_t work = kDecodingWork) : total_(bytes), work_(work) {}
  PictureBudget(const PictureBudget&) = delete;
  PictureBudget& operator=(const PictureBudget&) = delete;

  // Takes `bytes` of the budget when that much is left.
  bool take(std::uint64_t bytes);
  void giveBack(std::uint64_t bytes) { used_.fetch_sub(bytes); }
  std::uint64_t used() const { return used_.load(); }
  std::uint64_t total() const { return total_; }

  // The same for the work of decoding (see DecodingWork).
  bool takeWork(std::uint64_t pixels);
  void giveBackWork(std::uint64_t pixels) { workUsed_.fetch_sub(pixels); }
  std::uint64_t workUsed() const { return workUsed_.load(); }

 private:
  const std::uint64_t total_, work_;
  std::atomic<std::uint64_t> used_{0}, workUsed_{0};
};

// The work of decoding one picture, taken from a budget before any of it is
// decoded. Given back when the picture decodes (its memory share then bounds
// it) or when nothing was decoded after all; otherwise it stays spent for the
// rest of the process, however the picture was refused. Moved, never copied.
class DecodingWork {
 public:
  DecodingWork() = default;
  // Nothing granted when the budget has less than `pixels` of work left;
  // always granted, taking nothing, for at most kFreeDecodingWork.
  static DecodingWork Take(PictureBudget& budget, std::uint64_t pixels);
  DecodingWork(const DecodingWork&) = delete;
  DecodingWork& operator=(const DecodingWork&) = delete;
  DecodingWork(DecodingWork&& other) noexcept
      : budget_(other.budget_), pixels_(other.pixels_), granted_(other.granted_) {
    other.budget_ = nullptr;
  }
  ~DecodingWork() = default;  // spent
  explicit operator bool() const { return granted_; }
  void giveBack();

 private:
  PictureBudget* budget_ = nullptr;  // null for free work
  std::uint64_t pixels_ = 0;
  bool granted_ = false;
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
