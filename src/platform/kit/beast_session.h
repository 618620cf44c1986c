// One WebSocket connection of the Beast link, from the name's lookup to its end, over a plain or a TLS stream.
//
// Private to the link's files (beast_link.cpp, beast_tls.cpp): everything
// here runs on the link's network thread. A session is generic over its
// `Secure` step, what happens between the TCP connection and the WebSocket
// handshake: nothing for ws://, the TLS handshake with the certificate's
// check for wss://.
#pragma once

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/kit/beast_link.h"
#include "platform/kit/server_frames.h"

namespace tq::platform::beast_link {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

inline constexpr auto kConnectTimeout = std::chrono::seconds(10);
inline constexpr auto kOpenTimeout = std::chrono::seconds(15);
inline constexpr auto kIdleTimeout = std::chrono::seconds(20);

// How a session hands its events on (to the game thread's queue).
using Push = std::function<void(LinkEvent)>;

inline LinkEvent ClosedEvent(int code) {
  LinkEvent e;
  e.type = LinkEvent::Type::Closed;
  e.code = code;
  return e;
}

class Session {
 public:
  virtual ~Session() = default;
  virtual void start() = 0;
  virtual void send(std::string text) = 0;
  // The game is done with this connection: close it politely, and quietly.
  virtual void close() = 0;
};

// The plain step of ws://: the connection is the WebSocket's at once.
struct PlainStep {
  using Stream = beast::tcp_stream;
  template <class Ws>
  static void Prepare(Ws&, const LinkAddress&) {}
  template <class Ws, class Done>
  static void Handshake(Ws&, Done&& done) {
    done(beast::error_code());
  }
  static int FailureCode(websocket::stream<Stream>&, const beast::error_code&) { return kLinkLost; }
};

template <class Secure>
class StreamSession final : public Session, public std::enable_shared_from_this<StreamSession<Secure>> {
 public:
  using Ws = websocket::stream<typename Secure::Stream>;

  // `streamArgs` after the io_context make the stream (a TLS one takes its context).
  template <class... StreamArgs>
  StreamSession(asio::io_context& io, LinkAddress address, Push push, StreamArgs&&... streamArgs)
      : address_(std::move(address)), push_(std::move(push)), resolver_(io),
        ws_(io, std::forward<StreamArgs>(streamArgs)...), deadline_(io) {}

  void start() override {
    // The name's lookup has no time limit of its own: the whole way to an
    // open connection has one.
    deadline_.expires_after(kOpenTimeout);
    deadline_.async_wait([self = this->shared_from_this()](beast::error_code ec) {
      if (ec || self->open_ || self->ended_) return;
      self->end(kLinkLost);
      self->resolver_.cancel();
      beast::error_code ignored;
      beast::get_lowest_layer(self->ws_).socket().close(ignored);
    });
    resolver_.async_resolve(address_.host, address_.port,
                            [self = this->shared_from_this()](beast::error_code ec,
                                                              tcp::resolver::results_type results) {
                              self->resolved(ec, results);
                            });
  }

  void send(std::string text) override {
    if (!open_ || closing_) return;
    outbox_.push_back(std::move(text));
    if (!writing_) write();
  }

  void close() override {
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
        results,
        [self = this->shared_from_this()](beast::error_code ec, const tcp::endpoint&) { self->connected(ec); });
  }

  void connected(beast::error_code ec) {
    // Refused by the server's machine (at every address of its name): nothing listens there.
    if (ec == asio::error::connection_refused && !closing_) return end(kLinkRefused);
    if (ec || closing_) return end(kLinkLost);
    Secure::Prepare(ws_, address_);
    beast::get_lowest_layer(ws_).expires_after(kConnectTimeout);
    Secure::Handshake(ws_, [self = this->shared_from_this()](beast::error_code ec) { self->secured(ec); });
  }

  void secured(beast::error_code ec) {
    if (closing_) return end(kLinkLost);
    if (ec) return end(Secure::FailureCode(ws_, ec));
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
                        [self = this->shared_from_this()](beast::error_code ec) { self->handshaken(ec); });
  }

  void handshaken(beast::error_code ec) {
    if (ec == websocket::error::upgrade_declined) return end(response_.result_int());
    if (ec || closing_) return end(kLinkLost);
    open_ = true;
    deadline_.cancel();
    LinkEvent opened;
    opened.type = LinkEvent::Type::Opened;
    push_(std::move(opened));
    read();
  }

  void read() {
    ws_.async_read(buffer_,
                   [self = this->shared_from_this()](beast::error_code ec, std::size_t) { self->received(ec); });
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
    push_(std::move(e));
    read();
  }

  void write() {
    writing_ = true;
    ws_.text(true);
    ws_.async_write(asio::buffer(outbox_.front()),
                    [self = this->shared_from_this()](beast::error_code ec, std::size_t) { self->written(ec); });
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
    ws_.async_close(code, [self = this->shared_from_this()](beast::error_code) {});
  }

  void end(int code) {
    if (ended_) return;
    ended_ = true;
    open_ = false;
    deadline_.cancel();
    push_(ClosedEvent(code));
  }

  const LinkAddress address_;
  const Push push_;
  tcp::resolver resolver_;
  Ws ws_;
  websocket::response_type response_;
  asio::steady_timer deadline_;
  beast::flat_buffer buffer_;
  std::deque<std::string> outbox_;
  bool open_ = false, writing_ = false, closing_ = false, closeSent_ = false, ended_ = false;
};

// What wss:// needs, made at the first wss:// open and kept by the link: the
// TLS context with the certificates it trusts. Defined where TLS is built.
struct TlsTrust;

// A session for a wss:// address, or nothing where this build has no TLS
// (beast_no_tls.cpp). `trust` is made at the first call.
std::shared_ptr<Session> MakeTlsSession(asio::io_context& io, LinkAddress address, Push push,
                                        std::shared_ptr<TlsTrust>& trust);
// Whether this build speaks TLS.
bool BuiltWithTls();

}  // namespace tq::platform::beast_link
