// Files read ahead on a thread of their own, handed over when the program asks for them.
#pragma once

#include <pthread.h>

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/regular_file.h"

namespace tq::platform {

// Reads the files it is given, one after another in their order, on a thread
// of its own, as regular files only (a device or a FIFO is never opened).
// Each file's bytes wait with the version the file had while it was read, and
// are handed over by take() only while the file still has that version;
// nothing else is ever kept of them. Memory: at most `budget` bytes in all,
// a file that does not fit in what is left is not read ahead.
class ReadAhead {
 public:
  // A file that changed less than `settled` ago when it was read is not kept:
  // a file system keeps its times to some grain (some to two seconds), and a
  // second change within the same grain would not move them.
  static constexpr std::int64_t kSettledNanoseconds = 2'000'000'000;

  // `native` turns a program path into the native path to read; it is called
  // on the reading thread. `limit` is the largest file to read.
  ReadAhead(std::vector<std::string> programPaths, std::function<std::string(const std::string&)> native,
            std::size_t limit, std::size_t budget, std::int64_t settled = kSettledNanoseconds);
  ~ReadAhead();
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // False when the thread could not be started: nothing is read ahead.
  bool started() const { return started_; }

  // The bytes read ahead for `programPath` when the file at `native` still is
  // the one that was read and holds at most `limit` bytes; nothing when it was
  // not read ahead (not yet: it is then left for the caller), changed since,
  // or was taken already. Waits while that very file is being read.
  std::optional<Bytes> take(const std::string& programPath, const std::string& native, std::size_t limit);

  // For tests: waits until every file has been read or passed over, and how
  // many were handed over.
  void waitUntilDone();
  std::size_t handedOver();

 private:
  enum class State { Waiting, Reading, Read, Gone };
  struct Entry {
    std::string programPath;
    State state = State::Waiting;
    Bytes bytes;
    FileVersion version;
  };
  static void* Run(void* self);
  void readAll();

  std::function<std::string(const std::string&)> native_;
  std::size_t limit_, budget_;
  std::int64_t settled_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Entry> entries_;  // guarded by mutex_, like what follows
  bool stop_ = false, done_ = false;
  std::size_t handedOver_ = 0;
  std::size_t next_ = 0;  // where take() looks first
  pthread_t thread_{};
  bool started_ = false;
};

}  // namespace tq::platform
