// Accepting connections.
#include "listener.h"

#include <boost/asio/strand.hpp>

namespace tq::server {

// The constructor binds and listens, so the port is known before Run starts accepting. One accept
// is pending at a time, and its handler starts the next; an accepted socket takes its address's
// slot, if slots are counted, and moves with it into an HttpSession. Stop dispatches to the strand
// shared by the acceptor and the retry timer, to stay in order with their handlers.
Listener::Listener(net::io_context& context, const tcp::endpoint& endpoint, std::shared_ptr<RequestHandler> handler,
                   std::chrono::milliseconds request_timeout, std::shared_ptr<ConnectionSlots> slots)
    : context_(context),
      acceptor_(net::make_strand(context)),
      retry_(acceptor_.get_executor()),
      handler_(std::move(handler)),
      request_timeout_(request_timeout),
      slots_(std::move(slots)) {
  acceptor_.open(endpoint.protocol());
  // Must come before bind to have an effect there.
  acceptor_.set_option(net::socket_base::reuse_address(true));
  acceptor_.bind(endpoint);
  acceptor_.listen(net::socket_base::max_listen_connections);
}

void Listener::Run() { Accept(); }

void Listener::Stop() {
  net::dispatch(acceptor_.get_executor(), [self = shared_from_this()] {
    beast::error_code ignored;
    self->acceptor_.close(ignored);
    self->retry_.cancel();
  });
}

void Listener::Accept() {
  acceptor_.async_accept(net::make_strand(context_), [self = shared_from_this()](beast::error_code error,
                                                                                 tcp::socket socket) {
    // An accept that succeeded just before the close still arrives without an error, hence the
    // second test.
    if (error == net::error::operation_aborted || !self->acceptor_.is_open()) return;
    if (error) {
      // Out of file descriptors, most likely: try again shortly rather than spin.
      self->retry_.expires_after(std::chrono::milliseconds(50));
      self->retry_.async_wait([self](beast::error_code e) {
        if (!e) self->Accept();
      });
      return;
    }
    beast::error_code ignored;
    std::shared_ptr<void> slot;
    if (self->slots_) {
      auto peer = socket.remote_endpoint(ignored);
      // A peer that has already left has no address to count, and is closed like one beyond its
      // limit.
      slot = ignored ? nullptr : self->slots_->Take(peer.address().to_string());
      if (!slot) {
        socket.close(ignored);
        return self->Accept();
      }
    }
    socket.set_option(tcp::no_delay(true), ignored);  // a play's answer must not wait for the next
    std::make_shared<HttpSession>(std::move(socket), self->handler_, self->request_timeout_, std::move(slot))->Run();
    self->Accept();
  });
}

}  // namespace tq::server
