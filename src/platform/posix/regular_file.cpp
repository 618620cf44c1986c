/* Regular files only, on POSIX systems.
 *
 * Implements: OpenRegularFile, ReadRegularFile, and the file versions that
 *   tell whether a file still holds what was read from it. The name is looked at with
 *   stat first, so that a device is never even opened (opening some devices
 *   does something: a tape rewinds, a watchdog arms); a regular file is then
 *   opened without blocking (O_NONBLOCK, O_NOCTTY) and looked at again through
 *   the open descriptor (fstat), so that a FIFO put in its place between the
 *   two looks cannot hold the opener, and only then read (stat, open, fstat,
 *   read and close); in the browser, whose files are in memory, without the
 *   first look.
 *   A file that the process has no memory for reads as unreadable; an open
 *   that finds no descriptor left ends the game with its one line (a missing
 *   file would be a lie: the next look at the same name may work).
 * Limitations: a regular file on a file system that stalls (a hung network
 *   mount) can still hold a read.
 *   A version's times are those the file system keeps, to its own grain.
 * Dependencies: POSIX (stat, open, fstat, read, close).
 */
#include "platform/posix/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <utility>

#include "platform/posix/descriptors.h"

namespace tq::platform {
namespace {

// An open descriptor of a regular file, closed on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int fd() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Whether a name is looked at before it is opened. The browser's files are
// the page's own, in memory, where opening a device does nothing, and every
// look is a walk of the path in JavaScript: the look through the descriptor
// is enough there.
#ifdef __EMSCRIPTEN__
constexpr bool kLookBeforeOpening = false;
#else
constexpr bool kLookBeforeOpening = true;
#endif

std::int64_t Nanoseconds(const timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

FileVersion VersionOf(const struct stat& st) {
  FileVersion v;
  v.device = static_cast<std::uint64_t>(st.st_dev);
  v.inode = static_cast<std::uint64_t>(st.st_ino);
  v.size = static_cast<std::uint64_t>(st.st_size);
  v.modifiedNs = Nanoseconds(st.st_mtim);
  v.changedNs = Nanoseconds(st.st_ctim);
  return v;
}

std::int64_t RealTimeNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return Nanoseconds(now);
}

// The descriptor and the look through it of the regular file at `native`;
// none (-1) for anything else.
Descriptor OpenRegular(const std::string& native, struct stat& now) {
  struct stat before {};
  if (native.empty() ||
      (kLookBeforeOpening && (::stat(native.c_str(), &before) != 0 || !S_ISREG(before.st_mode)))) {
    return Descriptor(-1);
  }
  Descriptor file(::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file && DescriptorsRanOut(errno)) EndForNoDescriptors();
  if (!file || ::fstat(file.fd(), &now) != 0 || !S_ISREG(now.st_mode)) return Descriptor(-1);
  return file;
}

// One read, again when a signal interrupted it: 0 at the end, -1 on failure.
ssize_t ReadSome(int fd, std::uint8_t* to, std::size_t n) {
  for (;;) {
    const ssize_t got = ::read(fd, to, n);
    if (got >= 0 || errno != EINTR) return got;
  }
}

class RegularFileReader final : public FileReader {
 public:
  explicit RegularFileReader(Descriptor file) : file_(std::move(file)) {}
  std::size_t read(std::uint8_t* to, std::size_t n) override {
    const ssize_t got = n == 0 ? 0 : ReadSome(file_.fd(), to, n);
    return got > 0 ? static_cast<std::size_t>(got) : 0;
  }

 private:
  Descriptor file_;
};

// The whole of an open regular file of `size` bytes, or nothing.
std::optional<Bytes> ReadOpen(const Descriptor& file, off_t size, std::size_t limit) {
  if (size < 0 || static_cast<unsigned long long>(size) > limit) return std::nullopt;
  Bytes bytes;
  try {
    bytes.resize(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    return std::nullopt;  // no room for it: as unreadable as a file over the limit
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ReadSome(file.fd(), bytes.data() + done, bytes.size() - done);
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace

std::unique_ptr<FileReader> OpenRegularFile(const std::string& native) {
  struct stat st {};
  Descriptor file = OpenRegular(native, st);
  if (!file) return nullptr;
  return std::make_unique<RegularFileReader>(std::move(file));
}

std::optional<Bytes> ReadRegularFile(const std::string& native, std::size_t limit) {
  struct stat st {};
  const Descriptor file = OpenRegular(native, st);
  if (!file) return std::nullopt;
  return ReadOpen(file, st.st_size, limit);
}

std::optional<FileVersion> RegularFileVersion(const std::string& native) {
  struct stat st {};
  if (native.empty() || ::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return VersionOf(st);
}

std::optional<std::pair<Bytes, FileVersion>> ReadRegularFileAndVersion(const std::string& native,
                                                                     std::size_t limit) {
  struct stat before {};
  const Descriptor file = OpenRegular(native, before);
  if (!file) return std::nullopt;
  std::optional<Bytes> bytes = ReadOpen(file, before.st_size, limit);
  struct stat after {};
  if (!bytes || ::fstat(file.fd(), &after) != 0 || VersionOf(after) != VersionOf(before)) return std::nullopt;
  return std::make_pair(std::move(*bytes), VersionOf(after));
}

const ReadAheadReads kPosixReadAheadReads{&ReadRegularFileAndVersion, &RegularFileVersion, &RealTimeNow};

}  // namespace tq::platform
