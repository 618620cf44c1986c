// The benchmark's floor: the room server's own listener, HTTP session and
// WebSocket connection, with every text message sent straight back and no
// room behind it. What the server costs beyond this is the rooms' own work.
#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <cstdio>
#include <thread>
#include <vector>

#include "server/listener.h"
#include "server/server_options.h"

namespace {

using namespace tq::server;

// Serves the shared HTTP and WebSocket layer with nothing behind it but an echo, so its timings
// can be set against those of the full room server. main parses the options, starts a Listener on
// one io_context and runs that context on its threads until SIGINT or SIGTERM stops it.
// EchoHandler answers plain HTTP with 404 and gives an upgrade a new Echo, a strand of its own and
// the limits taken from the options; Echo then sends each text back as it came.
class Echo : public ConnectionOwner {
 public:
  void OnOpen(const std::shared_ptr<Connection>&) override {}
  void OnText(const std::shared_ptr<Connection>& connection, std::string_view text) override {
    connection->MarkGreeted();
    connection->Send(std::make_shared<const std::string>(text));
  }
  void OnGone(const std::shared_ptr<Connection>&) override {}
};

class EchoHandler : public RequestHandler {
 public:
  EchoHandler(net::io_context& context, const ServerOptions& options) : context_(context) {
    limits_.messages_per_second = options.messages_per_second;
    limits_.message_burst = options.message_burst;
    limits_.send_queue_frames = options.send_queue_frames;
  }
  Answer Handle(const Request& request, const std::string&) override {
    if (!websocket::is_upgrade(request)) {
      return {TextAnswer(http::status::not_found, request, "Not found\n"), nullptr, {}, {}};
    }
    return {std::nullopt, std::make_shared<Echo>(), net::make_strand(context_), limits_};
  }

 private:
  net::io_context& context_;
  ConnectionLimits limits_;
};

}  // namespace

int main(int argc, char** argv) {
  auto parsed = ParseServerCommandLine(argc, argv, "echo floor");
  if (!parsed.options) return parsed.exit_code;
  const ServerOptions& options = *parsed.options;
  int threads = ThreadCount(options);
  net::io_context context(threads);
  auto handler = std::make_shared<EchoHandler>(context, options);
  auto listener = std::make_shared<Listener>(
      context, tcp::endpoint(net::ip::make_address(options.bind), options.port), handler, options.request_timeout);
  listener->Run();
  std::printf("http://%s:%u/\n", options.bind.c_str(), listener->Port());
  // A pipe is block-buffered, so without the flush a script waiting for the address would see
  // nothing while the server runs.
  std::fflush(stdout);
  net::signal_set signals(context, SIGINT, SIGTERM);
  signals.async_wait([&](beast::error_code, int) { context.stop(); });
  std::vector<std::thread> pool;
  // The main thread runs the context too, so the count starts at 1: with threads at 4, three are
  // made here.
  for (int i = 1; i < threads; ++i) pool.emplace_back([&] { context.run(); });
  context.run();
  for (auto& thread : pool) thread.join();
  return 0;
}
