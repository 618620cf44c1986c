/* The friend game's link over Boost.Beast, on a network thread of its own.
 *
 * Implements: Link for the native backends (SDL, Win32, and the headless
 *   backend's end-to-end runs): a WebSocket client on one io_context run by
 *   the link's own thread, both made at the first open. The game thread's calls
 *   are posted to that thread; the connection's events come back through a
 *   queue under a mutex, whose condition variable ends the game thread's wait
 *   at once. Each open or close starts a new generation: events of an older
 *   connection are dropped, so after close() nothing of it arrives. The
 *   connection itself is a session (beast_session.h): ws:// plain, wss://
 *   over TLS where the build has it (beast_tls.cpp). The server's text frames
 *   are read by server_frames (one reader for every backend); a binary frame,
 *   one over 512 bytes or one that is not exactly protocol v1 closes the
 *   connection and is reported as kLinkBadFrame. A refused upgrade reports its
 *   HTTP status; a refused connection kLinkRefused; a certificate that is not
 *   trusted kLinkUntrusted; a connection that breaks, or is not open within
 *   15 s (the name's lookup, 10 s to connect, 10 s for TLS and 10 s for the
 *   handshake within them), kLinkLost. Keep-alive: a ping after 10 s of
 *   silence, and the connection counts as lost after 20 s without a byte.
 * Limitations: one connection at a time; no Origin header (the server takes a
 *   request without one as a desktop client's); wss:// only where the build
 *   links OpenSSL (not in the Windows cross build).
 * Dependencies: Boost.Beast and Boost.Asio (header-only), the C++ threads;
 *   OpenSSL for wss://; on Windows Winsock (ws2_32, mswsock).
 */
#include "platform/kit/beast_link.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/kit/beast_session.h"

namespace tq::platform {

namespace asio = boost::asio;

std::optional<LinkAddress> ParseLinkAddress(const std::string& url) {
  LinkAddress a;
  std::string rest;
  if (url.compare(0, 5, "ws://") == 0) {
    rest = url.substr(5);
  } else if (url.compare(0, 6, "wss://") == 0) {
    rest = url.substr(6);
    a.tls = true;
  } else {
    return std::nullopt;
  }
  const std::size_t slash = rest.find('/');
  const std::string authority = rest.substr(0, slash);
  a.path = slash == std::string::npos ? "/" : rest.substr(slash);
  std::string portText;
  if (!authority.empty() && authority[0] == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string::npos) return std::nullopt;
    a.host = authority.substr(1, close - 1);
    const std::string after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after[0] != ':') return std::nullopt;
      portText = after.substr(1);
    }
  } else {
    const std::size_t colon = authority.find(':');
    a.host = authority.substr(0, colon);
    if (colon != std::string::npos) portText = authority.substr(colon + 1);
  }
  if (a.host.empty() || a.host.find_first_of("@ /?#") != std::string::npos) return std::nullopt;
  if (portText.empty()) portText = a.tls ? "443" : "80";
  if (portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string::npos ||
      std::stoi(portText) < 1 || std::stoi(portText) > 65535) {
    return std::nullopt;
  }
  a.port = portText;
  for (char c : a.path) {
    if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F) return std::nullopt;
  }
  return a;
}

struct BeastLink::State {
  asio::io_context io;
  asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
  std::thread thread;  // started at the first open

  // The game thread's side: the events of the current generation.
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<LinkEvent> events;
  std::uint64_t generation = 0;

  // The network thread's only.
  std::shared_ptr<beast_link::Session> session;
  std::shared_ptr<beast_link::TlsTrust> trust;

  void push(std::uint64_t gen, LinkEvent e) {
    std::lock_guard<std::mutex> lock(mutex);
    if (gen != generation) return;
    events.push_back(std::move(e));
    arrived.notify_all();
  }
  // A new generation: what is still to come of the last one is dropped.
  std::uint64_t renew(bool start) {
    std::lock_guard<std::mutex> lock(mutex);
    events.clear();
    if (start && !thread.joinable()) thread = std::thread([this] { io.run(); });
    return ++generation;
  }
};

BeastLink::BeastLink() = default;

BeastLink::~BeastLink() {
  if (!state_) return;
  state_->work.reset();
  state_->io.stop();
  if (state_->thread.joinable()) state_->thread.join();
}

void BeastLink::open(const std::string& url) {
  // Made at the first open, on the game thread: a game that plays no friend
  // has no io_context, no sockets and no thread of the link's.
  if (!state_) state_ = std::make_shared<State>();
  const std::uint64_t gen = state_->renew(true);
  std::optional<LinkAddress> address = ParseLinkAddress(url);
  if (!address || (address->tls && !beast_link::BuiltWithTls())) {
    state_->push(gen, beast_link::ClosedEvent(kLinkNotAvailable));
    return;
  }
  State* s = state_.get();
  asio::post(s->io, [s, gen, address = std::move(*address)]() mutable {
    if (s->session) s->session->close();
    beast_link::Push push = [s, gen](LinkEvent e) { s->push(gen, std::move(e)); };
    if (address.tls) {
      s->session = beast_link::MakeTlsSession(s->io, std::move(address), std::move(push), s->trust);
    } else {
      s->session = std::make_shared<beast_link::StreamSession<beast_link::PlainStep>>(s->io, std::move(address),
                                                                                     std::move(push));
    }
    s->session->start();
  });
}

bool BeastLink::speaksTls() const { return beast_link::BuiltWithTls(); }

void BeastLink::send(const std::string& text) {
  if (!state_) return;
  State* s = state_.get();
  asio::post(s->io, [s, text] {
    if (s->session) s->session->send(text);
  });
}

void BeastLink::close() {
  if (!state_) return;
  state_->renew(false);
  State* s = state_.get();
  asio::post(s->io, [s] {
    if (s->session) s->session->close();
    s->session.reset();
  });
}

std::optional<LinkEvent> BeastLink::next() {
  if (!state_) return std::nullopt;
  std::lock_guard<std::mutex> lock(state_->mutex);
  if (state_->events.empty()) return std::nullopt;
  LinkEvent e = std::move(state_->events.front());
  state_->events.pop_front();
  return e;
}

void BeastLink::wait(std::uint32_t ms) {
  if (!state_) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return;
  }
  std::unique_lock<std::mutex> lock(state_->mutex);
  state_->arrived.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !state_->events.empty(); });
}

}  // namespace tq::platform
