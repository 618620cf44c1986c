// The WebSocket connection's reads, writes, time-outs and closes.
#include "connection.h"

#include <boost/asio/buffer.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

namespace tq::server {

Connection::Connection(tcp::socket socket, const ConnectionLimits& limits, std::shared_ptr<ConnectionOwner> owner)
    : ws_(std::move(socket)),
      limits_(limits),
      owner_(std::move(owner)),
      timer_(ws_.get_executor()),
      bucket_(limits.messages_per_second, limits.message_burst) {
  ++live_;
}

Connection::~Connection() {
  if (!gone_) --live_;
}

void Connection::Accept(Request request) {
  beast::get_lowest_layer(ws_).expires_never();
  // The connection keeps its own idle time and pings (its close code is
  // 4008, where the stream's own would just drop the connection); the
  // stream's time-out is for the upgrade and the closing handshake.
  websocket::stream_base::timeout timeouts{};
  timeouts.handshake_timeout = limits_.handshake_timeout;
  timeouts.idle_timeout = websocket::stream_base::none();
  timeouts.keep_alive_pings = false;
  ws_.set_option(timeouts);
  ws_.read_message_max(limits_.max_message);
  ws_.auto_fragment(false);
  ws_.write_buffer_bytes(512);
  ws_.control_callback([this](websocket::frame_type, beast::string_view) { last_heard_ = Clock::now(); });
  ws_.async_accept(request, [self = shared_from_this()](beast::error_code error) {
    if (error) return self->Gone();
    self->opened_ = self->last_heard_ = Clock::now();
    self->owner_->OnOpen(self);
    if (self->gone_) return;
    self->Read();
    self->ArmTimer(std::min(self->opened_ + self->limits_.hello_timeout, self->opened_ + self->limits_.ping_interval));
  });
}

void Connection::Read() {
  ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, size_t bytes) {
    self->OnRead(error, bytes);
  });
}

void Connection::OnRead(beast::error_code error, size_t) {
  if (error) return Gone();
  auto now = Clock::now();
  last_heard_ = now;
  if (!closing_) {
    if (!ws_.got_text()) {
      Close(room::close_code::kBinary, "binary frame");
    } else if (!bucket_.Take(now)) {
      Close(room::close_code::kRate, "too many messages");
    } else {
      auto data = buffer_.cdata();
      owner_->OnText(shared_from_this(), std::string_view(static_cast<const char*>(data.data()), data.size()));
    }
  }
  buffer_.consume(buffer_.size());
  if (!gone_) Read();
}

void Connection::Send(Frame frame) {
  if (closing_ || gone_) return;
  if (queue_.size() >= limits_.send_queue_frames) {
    // What a client that reads nothing missed no longer matters; the frame
    // being written stays until its write ends.
    queue_.erase(queue_.begin() + (writing_ ? 1 : 0), queue_.end());
    return Close(room::close_code::kSlowReader, "reading too slowly");
  }
  queue_.push_back(std::move(frame));
  if (!writing_) WriteNext();
}

void Connection::WriteNext() {
  if (queue_.empty()) {
    writing_ = false;
    if (closing_ && !close_started_) StartClose();
    return;
  }
  writing_ = true;
  ws_.text(true);
  ws_.async_write(net::buffer(*queue_.front()), [self = shared_from_this()](beast::error_code error, size_t) {
    if (error) {
      self->writing_ = false;
      self->queue_.clear();
      return;  // the read fails too, and reports the connection gone
    }
    self->queue_.pop_front();
    self->WriteNext();
  });
}

void Connection::Close(uint16_t code, std::string_view reason) {
  if (closing_ || gone_) return;
  closing_ = true;
  close_code_ = code;
  close_reason_ = reason;
  // A peer that never lets the close through (it reads nothing) loses the
  // connection at this deadline.
  close_deadline_ = Clock::now() + limits_.handshake_timeout;
  ArmTimer(close_deadline_);
  if (!writing_) StartClose();
}

void Connection::StartClose() {
  close_started_ = true;
  websocket::close_reason reason(static_cast<websocket::close_code>(close_code_), close_reason_);
  ws_.async_close(reason, [self = shared_from_this()](beast::error_code) {
    // The read that is still waiting ends with the peer's answer, or at the deadline.
  });
}

void Connection::ArmTimer(Clock::time_point at) {
  timer_.expires_at(at);
  timer_.async_wait([self = shared_from_this()](beast::error_code error) {
    if (!error) self->OnTimer();
  });
}

void Connection::OnTimer() {
  if (gone_) return;
  auto now = Clock::now();
  if (closing_) {
    if (now >= close_deadline_) {
      beast::get_lowest_layer(ws_).close();
    } else {
      ArmTimer(close_deadline_);
    }
    return;
  }
  auto hello_deadline = opened_ + limits_.hello_timeout;
  if (!greeted_ && now >= hello_deadline) return Close(room::close_code::kTimeout, "no hello");
  auto idle_deadline = last_heard_ + limits_.idle_timeout;
  if (now >= idle_deadline) return Close(room::close_code::kTimeout, "nothing heard");
  // While the peer is silent, a ping every interval (its pong is heard).
  auto ping_due = std::max(last_heard_, last_ping_) + limits_.ping_interval;
  if (now >= ping_due && !pinging_) {
    pinging_ = true;
    last_ping_ = now;
    ws_.async_ping({}, [self = shared_from_this()](beast::error_code) { self->pinging_ = false; });
    ping_due = now + limits_.ping_interval;
  }
  auto next = std::min(idle_deadline, std::max(ping_due, now + std::chrono::milliseconds(1)));
  if (!greeted_) next = std::min(next, hello_deadline);
  ArmTimer(next);
}

void Connection::Gone() {
  if (gone_) return;
  gone_ = true;
  --live_;
  closing_ = true;
  queue_.erase(queue_.begin() + (writing_ ? 1 : 0), queue_.end());
  timer_.cancel();
  if (auto owner = std::move(owner_)) owner->OnGone(shared_from_this());
}

}  // namespace tq::server
