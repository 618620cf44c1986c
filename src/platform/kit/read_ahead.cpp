// Files read ahead on a thread of their own: the order, the hand-over and the versions.
#include "platform/kit/read_ahead.h"

#include <algorithm>
#include <new>
#include <system_error>

namespace tq::platform {

// Moves each entry from Waiting through Reading to Read or Gone: readAll() on the worker thread,
// take() on the caller's. Once the thread runs, states change only under mutex_, while path
// conversion, file reads and version checks run with it released, so a slow disk blocks only a
// caller that wants the very file being read. entries_ is filled before the thread starts and
// never grows afterwards, so both sides may hold on to its elements.
ReadAhead::ReadAhead(std::vector<std::string> programPaths,
                     std::function<std::string(const std::string&)> native, std::size_t limit,
                     std::size_t budget, const ReadAheadReads& reads, std::int64_t settled)
    : native_(std::move(native)), limit_(limit), budget_(budget), reads_(reads), settled_(settled) {
  entries_.reserve(programPaths.size());
  for (std::string& path : programPaths) {
    entries_.emplace_back();
    entries_.back().programPath = std::move(path);
  }
  try {
    thread_ = std::thread([this] { readAll(); });
  } catch (const std::system_error&) {
    done_ = true;  // no thread: every file is the caller's
  }
}

ReadAhead::~ReadAhead() {
  {
    std::lock_guard lock(mutex_);
    // Looked at between files only, so the join waits for a read under way to end.
    stop_ = true;
  }
  if (thread_.joinable()) thread_.join();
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
      // With a limit of 100 and 30 bytes left, a file of 40 is refused but a later one of 20 still
      // fits, so a miss does not end the loop.
      got = reads_.read(native_(path), std::min(limit_, left));
    } catch (const std::bad_alloc&) {
      outOfMemory = true;  // the rest is the caller's, read at its moment
    }
    if (got) {
      const FileVersion& v = got->second;
      // The later of the two times counts; one lying in the future gives a negative age and is
      // dropped too.
      if (reads_.now() - std::max(v.modifiedNs, v.changedNs) < settled_) got.reset();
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
      // Later entries stay Waiting, so take() gives them up without a wait.
      if (outOfMemory) stop_ = true;
    }
    changed_.notify_all();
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
  // The program asks in the order given: the search starts after the file
  // taken last.
  Entry* entry = nullptr;
  // With five entries and next_ at 3 the order is 3, 4, 0, 1, 2; with none, the modulo is never
  // reached.
  for (std::size_t k = 0; k < entries_.size() && entry == nullptr; ++k) {
    Entry& e = entries_[(next_ + k) % entries_.size()];
    if (e.programPath == programPath) {
      entry = &e;
      next_ = (next_ + k + 1) % entries_.size();
    }
  }
  if (entry == nullptr) return std::nullopt;
  if (entry->state == State::Waiting) {
    entry->state = State::Gone;  // the caller reads it now, and the thread passes it over
    return std::nullopt;
  }
  changed_.wait(lock, [entry] { return entry->state != State::Reading; });
  if (entry->state != State::Read) return std::nullopt;
  Bytes bytes = std::move(entry->bytes);
  const FileVersion version = entry->version;
  entry->bytes = Bytes();
  // Gone before the version is checked, so a stale file is used up as well.
  entry->state = State::Gone;
  lock.unlock();
  if (bytes.size() > limit || reads_.version(native) != version) return std::nullopt;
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
