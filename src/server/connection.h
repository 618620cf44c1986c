// One WebSocket connection after its upgrade: reads with the size and rate
// limits, a bounded queue of frames to send, the hello and idle time-outs with
// keep-alive pings, and the close codes of each. Every call, and every call it
// makes to its owner, happens on the connection's executor (its room's strand).
#pragma once

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "rate_limits.h"
#include "room/protocol.h"

namespace tq::server {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace websocket = boost::beast::websocket;
using tcp = net::ip::tcp;
using Request = http::request<http::empty_body>;
using Frame = std::shared_ptr<const std::string>;

struct ConnectionLimits {
  size_t max_message = room::kMaxClientFrame;
  int messages_per_second = 20;
  int message_burst = 40;
  size_t send_queue_frames = 64;
  std::chrono::milliseconds hello_timeout{5000};
  std::chrono::milliseconds idle_timeout{30000};
  std::chrono::milliseconds ping_interval{10000};
  std::chrono::milliseconds handshake_timeout{5000};  // the upgrade's answer, and a close
};

class Connection;

// What a connection tells the one it belongs to (a room, or the echo floor).
class ConnectionOwner {
 public:
  virtual ~ConnectionOwner() = default;
  // The upgrade is done; the connection reads from now on.
  virtual void OnOpen(const std::shared_ptr<Connection>& connection) = 0;
  // One text message within the limits.
  virtual void OnText(const std::shared_ptr<Connection>& connection, std::string_view text) = 0;
  // The connection delivers nothing more (closed by either side, or lost). Once.
  virtual void OnGone(const std::shared_ptr<Connection>& connection) = 0;
};

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  // socket: accepted, its executor the strand this connection lives on.
  Connection(tcp::socket socket, const ConnectionLimits& limits, std::shared_ptr<ConnectionOwner> owner);

  // Answers the upgrade request (already checked) and starts reading.
  void Accept(Request request);
  // Queues a text frame; a full queue closes the connection (4009).
  void Send(Frame frame);
  // Sends what is queued, then closes with `code`. Messages read after it are
  // not delivered.
  void Close(uint16_t code, std::string_view reason = {});
  // Keeps the address's connection slot for as long as the connection lives.
  void HoldSlot(std::shared_ptr<void> slot) { slot_ = std::move(slot); }
  // The hello has come: the hello time-out no longer applies.
  void MarkGreeted() { greeted_ = true; }

  ~Connection();

  // Connections of this process that may still deliver something (a stop
  // waits for them to close).
  static int Live() { return live_.load(); }

  net::any_io_executor Executor() { return ws_.get_executor(); }
  bool Closing() const { return closing_; }

 private:
  void Read();
  void OnRead(beast::error_code error, size_t bytes);
  void WriteNext();
  void StartClose();
  void ArmTimer(Clock::time_point at);
  void OnTimer();
  void Gone();

  websocket::stream<beast::tcp_stream> ws_;
  ConnectionLimits limits_;
  std::shared_ptr<ConnectionOwner> owner_;
  beast::flat_buffer buffer_;
  std::deque<Frame> queue_;
  net::steady_timer timer_;
  MessageBucket bucket_;
  Clock::time_point opened_{};
  Clock::time_point last_heard_{};
  Clock::time_point last_ping_{};
  Clock::time_point close_deadline_{};
  uint16_t close_code_ = 0;
  std::string close_reason_;
  bool writing_ = false;
  bool closing_ = false;       // no more frames queued or messages delivered
  bool close_started_ = false; // the close frame is on its way
  bool pinging_ = false;
  bool greeted_ = false;
  bool gone_ = false;
  std::shared_ptr<void> slot_;
  static inline std::atomic<int> live_{0};
};

}  // namespace tq::server
