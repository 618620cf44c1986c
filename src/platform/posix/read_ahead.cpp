/* Files read ahead on a thread of their own, for the POSIX backends.
 *
 * Implements: ReadAhead. One thread, with a small stack, reads the files in
 *   the order given, each through ReadRegularFileAndVersion (a look at the
 *   name first, so a device is never opened; no waiting on a FIFO), and keeps
 *   each file's bytes with its version. take() hands them over once, after a
 *   look at the name shows the same version; anything else leaves the file
 *   to the caller's own read. A file whose change time is less than two
 *   seconds old when it is read is not kept (see kSettledNanoseconds).
 * Limitations: a file that was not read yet when it is asked for is not read
 *   ahead any more; one being read is waited for. Memory that runs out on the
 *   thread ends the reading ahead, quietly.
 * Dependencies: POSIX threads and clocks; regular_file.
 */
#include "platform/posix/read_ahead.h"

#include <time.h>

#include <algorithm>
#include <new>
#include <utility>

namespace tq::platform {
namespace {

// The thread's stack: it holds a few paths and a stat at a time.
constexpr std::size_t kStackBytes = 256 * 1024;

std::int64_t NanosecondsSince(std::int64_t seconds, std::int64_t nanoseconds) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return (static_cast<std::int64_t>(now.tv_sec) - seconds) * 1'000'000'000 + (now.tv_nsec - nanoseconds);
}

}  // namespace

ReadAhead::ReadAhead(std::vector<std::string> programPaths,
                     std::function<std::string(const std::string&)> native, std::size_t limit,
                     std::size_t budget, std::int64_t settled)
    : native_(std::move(native)), limit_(limit), budget_(budget), settled_(settled) {
  entries_.reserve(programPaths.size());
  for (std::string& path : programPaths) {
    entries_.emplace_back();
    entries_.back().programPath = std::move(path);
  }
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return;
  pthread_attr_setstacksize(&attributes, kStackBytes);
  started_ = pthread_create(&thread_, &attributes, &ReadAhead::Run, this) == 0;
  pthread_attr_destroy(&attributes);
  if (!started_) done_ = true;
}

ReadAhead::~ReadAhead() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  if (started_) pthread_join(thread_, nullptr);
}

void* ReadAhead::Run(void* self) {
  static_cast<ReadAhead*>(self)->readAll();
  return nullptr;
}

void ReadAhead::readAll() {
  std::size_t left = budget_;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    std::string path;
    {
      std::lock_guard lock(mutex_);
      if (stop_) break;
      if (entries_[i].state != State::Waiting) continue;
      entries_[i].state = State::Reading;
      path = entries_[i].programPath;
    }
    std::optional<std::pair<Bytes, FileVersion>> got;
    bool outOfMemory = false;
    try {
      got = ReadRegularFileAndVersion(native_(path), std::min(limit_, left));
    } catch (const std::bad_alloc&) {
      outOfMemory = true;
    }
    if (got && NanosecondsSince(got->second.changedSeconds, got->second.changedNanoseconds) < settled_) {
      got.reset();
    }
    {
      std::lock_guard lock(mutex_);
      Entry& e = entries_[i];
      e.state = got ? State::Read : State::Gone;
      if (got) {
        left -= got->first.size();
        e.bytes = std::move(got->first);
        e.version = got->second;
      }
      if (outOfMemory) stop_ = true;
    }
    changed_.notify_all();
    if (outOfMemory) break;
  }
  {
    std::lock_guard lock(mutex_);
    done_ = true;
  }
  changed_.notify_all();
}

std::optional<Bytes> ReadAhead::take(const std::string& programPath, const std::string& native,
                                     std::size_t limit) {
  std::unique_lock lock(mutex_);
  // The program asks in the order given: the search starts after the last file taken.
  Entry* entry = nullptr;
  for (std::size_t k = 0; k < entries_.size() && entry == nullptr; ++k) {
    Entry& e = entries_[(next_ + k) % entries_.size()];
    if (e.programPath == programPath) {
      entry = &e;
      next_ = (next_ + k + 1) % entries_.size();
    }
  }
  if (entry == nullptr) return std::nullopt;
  if (entry->state == State::Waiting) {
    entry->state = State::Gone;  // read by the caller now, not again here
    return std::nullopt;
  }
  changed_.wait(lock, [entry] { return entry->state != State::Reading; });
  if (entry->state != State::Read) return std::nullopt;
  Bytes bytes = std::move(entry->bytes);
  const FileVersion version = entry->version;
  entry->bytes = Bytes();
  entry->state = State::Gone;
  lock.unlock();
  if (bytes.size() > limit || RegularFileVersion(native) != version) return std::nullopt;
  lock.lock();
  ++handedOver_;
  return bytes;
}

void ReadAhead::waitUntilDone() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return done_; });
}

std::size_t ReadAhead::handedOver() {
  std::lock_guard lock(mutex_);
  return handedOver_;
}

}  // namespace tq::platform
