// The listening socket: accepts connections, each onto a strand of its own, and
// gives each to an HTTP session with the request handler.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <memory>

#include "connection_slots.h"
#include "http_session.h"

namespace tq::server {

class Listener : public std::enable_shared_from_this<Listener> {
 public:
  // Throws boost::system::system_error when the address cannot be bound.
  // slots: each address's connections at once (none: no limit); an
  // address beyond its own is closed as soon as it is accepted.
  Listener(net::io_context& context, const tcp::endpoint& endpoint, std::shared_ptr<RequestHandler> handler,
           std::chrono::milliseconds request_timeout, std::shared_ptr<ConnectionSlots> slots = nullptr);
  uint16_t Port() const { return acceptor_.local_endpoint().port(); }
  void Run();
  void Stop();

 private:
  void Accept();

  net::io_context& context_;
  tcp::acceptor acceptor_;
  net::steady_timer retry_;
  std::shared_ptr<RequestHandler> handler_;
  std::chrono::milliseconds request_timeout_;
  std::shared_ptr<ConnectionSlots> slots_;
};

}  // namespace tq::server
