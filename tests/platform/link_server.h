// What the Beast link's tests share: one connection served on loopback by a thread of the test's, and the link's events.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/kit/beast_link.h"

namespace tq::platform {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// One connection served on a thread of its own, on a port the system picked:
// `serve` gets the accepted socket (it may refuse the upgrade or take it).
class OneConnection {
 public:
  explicit OneConnection(std::function<void(tcp::socket&)> serve) : acceptor_(io_, {asio::ip::make_address("127.0.0.1"), 0}) {
    thread_ = std::thread([this, serve = std::move(serve)] {
      tcp::socket socket(io_);
      beast::error_code ec;
      acceptor_.accept(socket, ec);
      if (!ec) serve(socket);
    });
  }
  ~OneConnection() { thread_.join(); }
  std::string url(const std::string& path = "/new", const std::string& scheme = "ws", const std::string& host = "127.0.0.1") const {
    return scheme + "://" + host + ":" + std::to_string(acceptor_.local_endpoint().port()) + path;
  }

 private:
  asio::io_context io_;
  tcp::acceptor acceptor_;
  std::thread thread_;
};

// The link's events until its Closed (each wait ends at an event; the test's own time limit catches a hang).
inline std::vector<LinkEvent> EventsToTheClose(BeastLink& link) {
  std::vector<LinkEvent> events;
  for (;;) {
    link.wait(60000);
    while (std::optional<LinkEvent> e = link.next()) {
      events.push_back(*e);
      if (e->type == LinkEvent::Type::Closed) return events;
    }
  }
}

}  // namespace tq::platform
