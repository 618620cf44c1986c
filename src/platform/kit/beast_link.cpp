/* The friend game's link over Boost.Beast, on a network thread of its own.
 *
 * Implements: Link for the native backends (SDL, Win32, and the headless
 *   backend's end-to-end runs): a WebSocket client on one io_context run by
 *   the link's own thread, both made at the first open. The game thread's calls
 *   are posted to that thread; the connection's events come back through a
 *   queue under a mutex, whose condition variable ends the game thread's wait
 *   at once. Each open or close starts a new generation: events of an older
 *   connection are dropped, so after close() nothing of it arrives. The
 *   server's text frames are read by server_frames (one reader for every
 *   backend); a binary frame, one over 512 bytes or one that is not exactly
 *   protocol v1 closes the connection and is reported as kLinkBadFrame. A
 *   refused upgrade reports its HTTP status; a connection that breaks, or
 *   is not open within 15 s (the name's lookup, 10 s to connect and 10 s for
 *   the handshake within them), kLinkLost. Keep-alive: a ping after 10 s of
 *   silence, and the connection counts as lost after 20 s without a byte.
 * Limitations: ws:// only (no TLS); one connection at a time; no Origin
 *   header (the server takes a request without one as a desktop client's).
 * Dependencies: Boost.Beast and Boost.Asio (header-only), the C++ threads;
 *   on Windows Winsock (ws2_32, mswsock).
 */
#include "platform/kit/beast_link.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/kit/server_frames.h"

namespace tq::platform {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

std::optional<LinkAddress> ParseLinkAddress(const std::string& url) {
  constexpr std::string_view kScheme = "ws://";
  if (url.compare(0, kScheme.size(), kScheme) != 0) return std::nullopt;
  const std::string rest = url.substr(kScheme.size());
  const std::size_t slash = rest.find('/');
  const std::string authority = rest.substr(0, slash);
  LinkAddress a;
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
  if (portText.empty()) portText = "80";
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

namespace {

constexpr auto kConnectTimeout = std::chrono::seconds(10);
constexpr auto kOpenTimeout = std::chrono::seconds(15);
constexpr auto kIdleTimeout = std::chrono::seconds(20);

LinkEvent Closed(int code) {
  LinkEvent e;
  e.type = LinkEvent::Type::Closed;
  e.code = code;
  return e;
}

}  // namespace

struct BeastLink::State {
  asio::io_context io;
  asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
  std::thread thread;  // started at the first open

  // The game thread's side: the events of the current generation.
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<LinkEvent> events;
  std::uint64_t generation = 0;

  class Session;
  std::shared_ptr<Session> session;  // the network thread's only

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

// One connection, from the resolve to its end, on the network thread.
class BeastLink::State::Session : public std::enable_shared_from_this<Session> {
 public:
  Session(State& state, std::uint64_t gen, LinkAddress address)
      : state_(state), gen_(gen), address_(std::move(address)), resolver_(state.io), ws_(state.io),
        deadline_(state.io) {}

  void start() {
    // The name's lookup has no time limit of its own: the whole way to an
    // open connection has one.
    deadline_.expires_after(kOpenTimeout);
    deadline_.async_wait([self = shared_from_this()](beast::error_code ec) {
      if (ec || self->open_ || self->ended_) return;
      self->end(kLinkLost);
      self->resolver_.cancel();
      beast::error_code ignored;
      beast::get_lowest_layer(self->ws_).socket().close(ignored);
    });
    resolver_.async_resolve(address_.host, address_.port,
                            [self = shared_from_this()](beast::error_code ec, tcp::resolver::results_type results) {
                              self->resolved(ec, results);
                            });
  }

  void send(std::string text) {
    if (!open_ || closing_) return;
    outbox_.push_back(std::move(text));
    if (!writing_) write();
  }

  // The game is done with this connection: close it politely, and quietly.
  void close() {
    if (ended_) return;
    closing_ = true;
    if (!open_) {
      deadline_.cancel();
      resolver_.cancel();
      beast::error_code ignored;
      beast::get_lowest_layer(ws_).socket().close(ignored);
      return;
    }
    if (!writing_) closeNow();
  }

 private:
  void resolved(beast::error_code ec, const tcp::resolver::results_type& results) {
    if (ec || closing_) return end(kLinkLost);
    beast::get_lowest_layer(ws_).expires_after(kConnectTimeout);
    beast::get_lowest_layer(ws_).async_connect(
        results, [self = shared_from_this()](beast::error_code ec, const tcp::endpoint&) { self->connected(ec); });
  }

  void connected(beast::error_code ec) {
    if (ec || closing_) return end(kLinkLost);
    beast::get_lowest_layer(ws_).expires_never();
    websocket::stream_base::timeout timeouts;
    timeouts.handshake_timeout = kConnectTimeout;
    timeouts.idle_timeout = kIdleTimeout;
    timeouts.keep_alive_pings = true;
    ws_.set_option(timeouts);
    ws_.set_option(websocket::stream_base::decorator(
        [](websocket::request_type& req) { req.set(beast::http::field::user_agent, "tq316-speed"); }));
    ws_.read_message_max(kMaxServerFrameBytes);
    const std::string host = address_.host.find(':') != std::string::npos ? "[" + address_.host + "]" : address_.host;
    ws_.async_handshake(response_, host + ":" + address_.port, address_.path,
                        [self = shared_from_this()](beast::error_code ec) { self->handshaken(ec); });
  }

  void handshaken(beast::error_code ec) {
    if (ec == websocket::error::upgrade_declined) return end(response_.result_int());
    if (ec || closing_) return end(kLinkLost);
    open_ = true;
    deadline_.cancel();
    LinkEvent opened;
    opened.type = LinkEvent::Type::Opened;
    state_.push(gen_, std::move(opened));
    read();
  }

  void read() {
    ws_.async_read(buffer_,
                   [self = shared_from_this()](beast::error_code ec, std::size_t) { self->received(ec); });
  }

  void received(beast::error_code ec) {
    if (ec == websocket::error::closed) {
      const int code = ws_.reason().code;
      return end(code == 0 ? 1005 : code);  // 1005: a close frame without a code
    }
    if (ec == websocket::error::message_too_big) return end(kLinkBadFrame);
    if (ec) return end(kLinkLost);
    std::string text = beast::buffers_to_string(buffer_.data());
    buffer_.consume(buffer_.size());
    std::optional<ServerFrame> frame;
    if (ws_.got_text()) frame = ReadServerFrame(text);
    if (!frame) {
      end(kLinkBadFrame);
      if (!writing_) {
        closing_ = true;
        closeNow(websocket::close_code::protocol_error);
      }
      return;
    }
    LinkEvent e;
    e.type = LinkEvent::Type::Frame;
    e.frame = std::move(*frame);
    state_.push(gen_, std::move(e));
    read();
  }

  void write() {
    writing_ = true;
    ws_.text(true);
    ws_.async_write(asio::buffer(outbox_.front()),
                    [self = shared_from_this()](beast::error_code ec, std::size_t) { self->written(ec); });
  }

  void written(beast::error_code ec) {
    writing_ = false;
    outbox_.pop_front();
    if (ec) return;  // the read sees the same end and reports it
    if (closing_) return closeNow();
    if (!outbox_.empty()) write();
  }

  void closeNow(websocket::close_code code = websocket::close_code::normal) {
    if (closeSent_) return;
    closeSent_ = true;
    ws_.async_close(code, [self = shared_from_this()](beast::error_code) {});
  }

  void end(int code) {
    if (ended_) return;
    ended_ = true;
    open_ = false;
    deadline_.cancel();
    state_.push(gen_, Closed(code));
  }

  State& state_;
  const std::uint64_t gen_;
  const LinkAddress address_;
  tcp::resolver resolver_;
  websocket::stream<beast::tcp_stream> ws_;
  websocket::response_type response_;
  asio::steady_timer deadline_;
  beast::flat_buffer buffer_;
  std::deque<std::string> outbox_;
  bool open_ = false, writing_ = false, closing_ = false, closeSent_ = false, ended_ = false;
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
  if (!address) {
    state_->push(gen, Closed(kLinkNotAvailable));
    return;
  }
  State* s = state_.get();
  asio::post(s->io, [s, gen, address = std::move(*address)]() mutable {
    if (s->session) s->session->close();
    s->session = std::make_shared<State::Session>(*s, gen, std::move(address));
    s->session->start();
  });
}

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
