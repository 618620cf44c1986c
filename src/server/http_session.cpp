// Reading HTTP requests, answering them, and handing upgrades over.
#include "http_session.h"

#include <boost/asio/dispatch.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

namespace tq::server {

http::message_generator TextAnswer(http::status status, const Request& request, std::string body,
                                   std::string_view content_type) {
  http::response<http::string_body> answer{status, request.version()};
  answer.set(http::field::content_type, content_type);
  answer.set(http::field::cache_control, "no-store");
  answer.keep_alive(request.keep_alive());
  answer.body() = std::move(body);
  answer.prepare_payload();
  if (request.method() == http::verb::head) answer.body().clear();  // its length stays
  return answer;
}

HttpSession::HttpSession(tcp::socket socket, std::shared_ptr<RequestHandler> handler,
                         std::chrono::milliseconds request_timeout, std::shared_ptr<void> slot)
    : stream_(std::move(socket)), handler_(std::move(handler)), request_timeout_(request_timeout), slot_(std::move(slot)) {
  beast::error_code error;
  auto endpoint = stream_.socket().remote_endpoint(error);
  if (!error) peer_ = endpoint.address().to_string();
}

void HttpSession::Run() {
  net::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->Read(); });
}

void HttpSession::Read() {
  parser_.emplace();
  parser_->header_limit(kMaxRequestHead);
  parser_->body_limit(0);
  // The time for a request's head, including a connection's first: a client
  // that opens a connection and says nothing holds nothing for long.
  stream_.expires_after(request_timeout_);
  http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code error, size_t) {
    self->OnRead(error);
  });
}

void HttpSession::OnRead(beast::error_code error) {
  if (error == http::error::header_limit) {
    Request request;
    request.version(11);
    request.keep_alive(false);
    return Write(TextAnswer(http::status::request_header_fields_too_large, request, "Request head too large\n"),
                 false);
  }
  if (error == http::error::body_limit || error == http::error::unexpected_body) {
    Request request;
    request.version(11);
    request.keep_alive(false);
    return Write(TextAnswer(http::status::payload_too_large, request, "No body expected\n"), false);
  }
  if (error) {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    return;  // end of stream, a time-out, or a request that is not HTTP
  }
  Request request = parser_->release();
  Answer answer = handler_->Handle(request, peer_);
  if (answer.owner) return Upgrade(std::move(request), std::move(answer));
  bool keep_alive = request.keep_alive();
  Write(std::move(*answer.response), keep_alive);
}

void HttpSession::Write(http::message_generator answer, bool keep_alive) {
  stream_.expires_after(request_timeout_ * 6);  // a page file to a slow phone
  beast::async_write(stream_, std::move(answer),
                     [self = shared_from_this(), keep_alive](beast::error_code error, size_t) {
                       if (error) return;
                       if (keep_alive) return self->Read();
                       beast::error_code ignored;
                       self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
                     });
}

// The socket moves onto the room's strand, so that the room and both of its
// connections never need a lock between them.
void HttpSession::Upgrade(Request request, Answer answer) {
  stream_.expires_never();
  tcp::socket old = stream_.release_socket();
  beast::error_code error;
  auto protocol = old.local_endpoint(error).protocol();
  if (error) return;
  auto handle = old.release(error);
  if (error) return;
  tcp::socket moved(answer.executor, protocol, handle);
  auto connection = std::make_shared<Connection>(std::move(moved), answer.limits, std::move(answer.owner));
  connection->HoldSlot(std::move(slot_));
  net::dispatch(answer.executor, [connection, request = std::move(request)]() mutable {
    connection->Accept(std::move(request));
  });
}

}  // namespace tq::server
