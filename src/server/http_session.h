// One HTTP connection: reads requests within the head and time limits, hands
// each to the request handler, writes its answer or upgrades the connection
// to a WebSocket on the strand the handler names. The room server and the
// benchmark's echo floor share it, with handlers of their own.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/beast/http/message_generator.hpp>
#include <boost/beast/http/parser.hpp>
#include <memory>
#include <optional>
#include <string>

#include "connection.h"

namespace tq::server {

constexpr size_t kMaxRequestHead = 4096;

// What to do with one request: an answer to write, or an upgrade (an owner for
// the WebSocket connection, and the strand it is to live on).
struct Answer {
  std::optional<http::message_generator> response;
  std::shared_ptr<ConnectionOwner> owner;
  net::any_io_executor executor;
  ConnectionLimits limits;
};

class RequestHandler {
 public:
  virtual ~RequestHandler() = default;
  // peer: the address the request came from. Called on the session's strand.
  virtual Answer Handle(const Request& request, const std::string& peer) = 0;
};

// A plain answer: a status with a short body.
http::message_generator TextAnswer(http::status status, const Request& request, std::string body,
                                   std::string_view content_type = "text/plain; charset=utf-8");

class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  // slot: the address's connection slot, held by the session and then by
  // the WebSocket it upgrades to, until it is gone.
  HttpSession(tcp::socket socket, std::shared_ptr<RequestHandler> handler, std::chrono::milliseconds request_timeout,
              std::shared_ptr<void> slot = nullptr);
  void Run();

 private:
  void Read();
  void OnRead(beast::error_code error);
  void Write(http::message_generator answer, bool keep_alive);
  void Upgrade(Request request, Answer answer);

  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::empty_body>> parser_;
  std::shared_ptr<RequestHandler> handler_;
  std::chrono::milliseconds request_timeout_;
  std::string peer_;
  std::shared_ptr<void> slot_;
};

}  // namespace tq::server
