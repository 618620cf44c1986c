/* Regular files only, on POSIX systems.
 *
 * Implements: OpenRegularFile and ReadRegularFile. The name is opened without
 *   blocking (O_NONBLOCK, so that a FIFO with no writer cannot hold the
 *   opener, and O_NOCTTY, so that a terminal never becomes the process's) and
 *   looked at through the open descriptor (fstat): anything but a regular
 *   file is closed unread. One look at the file that is read, so nothing can
 *   be put in its place between a look and the open; and four system calls a
 *   file (open, fstat, read, close), which the 258 pictures of the start-up
 *   feel.
 *   A file that the process has no memory for reads as unreadable.
 * Limitations: a regular file on a file system that stalls (a hung network
 *   mount) can still hold a read. A device under a data file's name is opened
 *   (and closed unread), so what its driver does on an open is done.
 * Dependencies: POSIX (open, fstat, read, close).
 */
#include "platform/posix/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <utility>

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

// The descriptor and size of the regular file at `native`; none (-1) for anything else.
Descriptor OpenRegular(const std::string& native, off_t& size) {
  if (native.empty()) return Descriptor(-1);
  Descriptor file(::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat now {};
  if (!file || ::fstat(file.fd(), &now) != 0 || !S_ISREG(now.st_mode)) return Descriptor(-1);
  size = now.st_size;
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

}  // namespace

std::unique_ptr<FileReader> OpenRegularFile(const std::string& native) {
  off_t size = 0;
  Descriptor file = OpenRegular(native, size);
  if (!file) return nullptr;
  return std::make_unique<RegularFileReader>(std::move(file));
}

std::optional<Bytes> ReadRegularFile(const std::string& native, std::size_t limit) {
  off_t size = 0;
  const Descriptor file = OpenRegular(native, size);
  if (!file || size < 0 || static_cast<unsigned long long>(size) > limit) return std::nullopt;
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

}  // namespace tq::platform
