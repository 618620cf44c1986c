// Files read ahead on a thread of their own, handed over when the program asks for them.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace tq::platform {

// What tells one content of a file from another without reading it: the file
// itself where the system can say (device and inode; 0 where it cannot from
// the name alone), its size, and its last modification and change times in
// nanoseconds (the change time 0 where the system keeps none). A write moves
// the times; a file put in its place is another file, or has other times.
struct FileVersion {
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t modifiedNs = 0, changedNs = 0;
  bool operator==(const FileVersion&) const = default;
};

// How a backend reads for the read-ahead, each from any thread.
struct ReadAheadReads {
  // The whole file at the native path, if it is a plain file on a disk of at
  // most `limit` bytes, with its version while it was read; nothing for
  // anything else, and nothing when it changed while it was read. Opens no
  // device: the name is looked at first.
  std::optional<std::pair<Bytes, FileVersion>> (*read)(const std::string& native, std::size_t limit);
  // The version of the plain file at the native path, looked at by its name
  // (nothing is opened); nothing for anything else.
  std::optional<FileVersion> (*version)(const std::string& native);
  // Now, on the clock of the files' times, in nanoseconds.
  std::int64_t (*now)();
};

// Reads the files it is given one after another, in their order, on a thread
// of its own, and keeps each file's bytes with its version. take() hands them
// over once, while the file still has that version; anything else leaves the
// file to the caller's own read. At most `budget` bytes are read in all: a file
// that does not fit in what is left is not read ahead.
class ReadAhead {
 public:
  // A file changed less than `settled` before it was read is not kept: file
  // systems keep their times to some grain (some to two seconds), and a
  // second change within the same grain would not move them.
  static constexpr std::int64_t kSettledNs = 2'000'000'000;

  // `native` turns a program path into the native path to read, on the
  // reading thread; `limit` is the largest file to read.
  ReadAhead(std::vector<std::string> programPaths, std::function<std::string(const std::string&)> native,
            std::size_t limit, std::size_t budget, const ReadAheadReads& reads,
            std::int64_t settled = kSettledNs);
  ~ReadAhead();
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // False when no thread could be started: nothing is read ahead.
  bool started() const { return thread_.joinable(); }

  // The bytes read ahead for `programPath` when the file at `native` still
  // has the version it was read with and holds at most `limit` bytes; nothing
  // when it was not read ahead (a file not yet reached is then left to the
  // caller for good), changed since, or was taken already. Waits while that
  // very file is being read.
  std::optional<Bytes> take(const std::string& programPath, const std::string& native, std::size_t limit);

  // Waits until every file has been read or passed over.
  void waitUntilDone();
  // How many files take() handed over.
  std::size_t handedOver();

 private:
  enum class State { Waiting, Reading, Read, Gone };
  struct Entry {
    std::string programPath;
    State state = State::Waiting;
    Bytes bytes;
    FileVersion version;
  };
  void readAll();

  std::function<std::string(const std::string&)> native_;
  std::size_t limit_, budget_;
  ReadAheadReads reads_;
  std::int64_t settled_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Entry> entries_;  // guarded by mutex_, like what follows
  bool stop_ = false, done_ = false;
  std::size_t handedOver_ = 0;
  std::size_t next_ = 0;  // where take() looks first
  std::thread thread_;
};

}  // namespace tq::platform
