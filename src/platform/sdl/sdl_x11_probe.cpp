/* Asks an X server, before SDL connects to it, whether it answers at all.
 *
 * Implements: XDisplayUnanswered. libX11 waits without a deadline for the
 *   server's answer to a new connection, so a socket that accepts the
 *   connection and never answers held the game for good: no window, nothing
 *   printed. Here the game connects itself, as libxcb would (the abstract
 *   socket first, then the one in the file system; or the socket a full path
 *   names; or TCP port 6000 + N of a numeric address), sends the 12 bytes
 *   that open an X connection (no authorization: a server that refuses them
 *   still answers), and waits up to kDisplayAnswerMs for any byte back. The
 *   answered connection stays open until SDL has its own, so that the
 *   server does not start afresh in between (as one does when its last
 *   client leaves), and is never read.
 * Limitations: a host name that needs a lookup is not probed (the lookup has
 *   no deadline of its own), nor the forms of other transports. A server that
 *   answers here and stops before SDL's own connection still holds SDL.
 * Dependencies: POSIX sockets and poll.
 */
#include "platform/sdl/sdl_x11_probe.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tq::platform {
namespace {

using Clock = std::chrono::steady_clock;

// An address to connect to; the socket's family and its bytes.
struct Address {
  sockaddr_storage bytes{};
  socklen_t length = 0;
};

Address UnixAddress(const std::string& path, bool abstract) {
  Address a;
  auto& un = reinterpret_cast<sockaddr_un&>(a.bytes);
  un.sun_family = AF_UNIX;
  const std::size_t offset = abstract ? 1 : 0;  // an abstract name starts with a zero byte
  if (path.size() + offset >= sizeof un.sun_path) return a;
  std::memcpy(un.sun_path + offset, path.data(), path.size());
  a.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
  return a;
}

std::optional<Address> TcpAddress(const std::string& host, int port) {
  Address a;
  auto& in4 = reinterpret_cast<sockaddr_in&>(a.bytes);
  auto& in6 = reinterpret_cast<sockaddr_in6&>(a.bytes);
  const std::string name = host == "localhost" ? "127.0.0.1" : host;
  if (inet_pton(AF_INET, name.c_str(), &in4.sin_addr) == 1) {
    in4.sin_family = AF_INET;
    in4.sin_port = htons(static_cast<std::uint16_t>(port));
    a.length = sizeof in4;
  } else if (inet_pton(AF_INET6, name.c_str(), &in6.sin6_addr) == 1) {
    in6.sin6_family = AF_INET6;
    in6.sin6_port = htons(static_cast<std::uint16_t>(port));
    a.length = sizeof in6;
  } else {
    return std::nullopt;  // a name to look up
  }
  return a;
}

// The display number of "N" or "N.S"; nothing for anything else.
std::optional<int> DisplayNumber(const std::string& s) {
  std::size_t at = 0;
  long n = 0;
  while (at < s.size() && s[at] >= '0' && s[at] <= '9' && n < 100000) n = n * 10 + (s[at++] - '0');
  if (at == 0 || n >= 100000 - 6000) return std::nullopt;
  if (at < s.size() && s[at] == '.') {
    const std::size_t screen = ++at;
    while (at < s.size() && s[at] >= '0' && s[at] <= '9') ++at;
    if (at == screen) return std::nullopt;
  }
  if (at != s.size()) return std::nullopt;
  return static_cast<int>(n);
}

bool IsSocket(const std::string& path) {
  struct stat s {};
  return ::stat(path.c_str(), &s) == 0 && S_ISSOCK(s.st_mode);
}

// The addresses to try, in libxcb's order; none for a name not probed here.
std::vector<Address> AddressesOf(const std::string& display) {
  if (!display.empty() && display[0] == '/') {
    // A full path to the socket, perhaps with ".SCREEN" after it.
    std::string path = display;
    if (!IsSocket(path)) {
      const std::size_t dot = path.rfind('.');
      if (dot == std::string::npos || !DisplayNumber(path.substr(dot + 1))) return {};
      path.erase(dot);
      if (!IsSocket(path)) return {};
    }
    return {UnixAddress(path, false)};
  }
  const std::size_t colon = display.rfind(':');
  if (colon == std::string::npos || (colon > 0 && display[colon - 1] == ':')) return {};  // DECnet
  const std::optional<int> number = DisplayNumber(display.substr(colon + 1));
  std::string host = display.substr(0, colon);
  if (!number) return {};
  std::string protocol;
  if (const std::size_t slash = host.find('/'); slash != std::string::npos) {
    protocol = host.substr(0, slash);
    host.erase(0, slash + 1);
  }
  if (host.empty() || host == "unix" || protocol == "unix") {
    if (!protocol.empty() && protocol != "unix" && !host.empty()) return {};
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(*number);
    return {UnixAddress(path, true), UnixAddress(path, false)};
  }
  if (!protocol.empty() && protocol != "tcp" && protocol != "inet" && protocol != "inet6") return {};
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (std::optional<Address> tcp = TcpAddress(host, 6000 + *number)) return {*tcp};
  return {};
}

enum class Answer { Yes, No, Unknown };

int MsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// One connection to `address`: Yes when anything comes back, or the server
// hangs up, before the deadline (the connection then in `answered`); Unknown
// when nobody listens there.
Answer Ask(const Address& address, Clock::time_point deadline, int& answered) {
  if (address.length == 0) return Answer::Unknown;
  const int fd = ::socket(address.bytes.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return Answer::Unknown;
  struct Closer {
    int fd;
    ~Closer() {
      if (fd >= 0) ::close(fd);
    }
  } closer{fd};
  const auto* to = reinterpret_cast<const sockaddr*>(&address.bytes);
  // A local socket whose queue of connections is full says EAGAIN, where
  // libX11 would wait: it is tried again until the deadline.
  while (::connect(fd, to, address.length) != 0) {
    if (errno == EINPROGRESS) {
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, MsLeft(deadline)) <= 0) return Answer::No;
      int error = 0;
      socklen_t size = sizeof error;
      if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) return Answer::Unknown;
      break;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN) return Answer::Unknown;
    if (MsLeft(deadline) == 0) return Answer::No;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The connection's start: little-endian, protocol 11.0, no authorization.
  static const unsigned char kSetup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  if (::send(fd, kSetup, sizeof kSetup, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof kSetup)) return Answer::Unknown;
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, MsLeft(deadline));
    if (ready > 0) {  // bytes, or the server hung up: either is an answer
      answered = std::exchange(closer.fd, -1);
      return Answer::Yes;
    }
    if (ready == 0) return Answer::No;
    if (errno != EINTR) return Answer::Unknown;
  }
}

}  // namespace

std::string XDisplayUnanswered(const std::string& display, int& answered) {
  answered = -1;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kDisplayAnswerMs);
  for (const Address& address : AddressesOf(display)) {
    switch (Ask(address, deadline, answered)) {
      case Answer::Yes: return {};
      case Answer::No: return "the display \"" + display + "\" does not answer";
      case Answer::Unknown: break;  // the next address, as libxcb tries it
    }
  }
  return {};
}

}  // namespace tq::platform
