// tq316-speed-server: the room server of the game against a friend.
#include <sys/resource.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <cstdio>
#include <thread>
#include <vector>

#include "listener.h"
#include "room_server.h"
#include "server_options.h"

namespace {

using namespace tq::server;

// Each connection is a file descriptor: take all the system allows.
void RaiseFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

}  // namespace

int main(int argc, char** argv) {
  auto parsed = ParseServerCommandLine(argc, argv, TQ_VERSION);
  if (!parsed.options) return parsed.exit_code;
  const ServerOptions& options = *parsed.options;
  RaiseFileLimit();

  int threads = ThreadCount(options);
  net::io_context context(threads);
  auto server = std::make_shared<RoomServer>(context, options);
  std::shared_ptr<Listener> listener;
  try {
    listener = std::make_shared<Listener>(
        context, tcp::endpoint(net::ip::make_address(options.bind), options.port), server, options.request_timeout,
        std::make_shared<ConnectionSlots>(options.connections_per_address, options.trusted_proxies));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tq316-speed-server: cannot listen on %s port %u: %s\n", options.bind.c_str(),
                 options.port, error.what());
    return 1;
  }
  // Taken before the address is printed: whoever starts the server may stop
  // it as soon as it has read that, and a SIGTERM must still be a stop.
  net::signal_set signals(context, SIGINT, SIGTERM);
  listener->Run();
  std::printf("http://%s:%u/\n", options.bind.c_str(), listener->Port());
  std::fflush(stdout);

  // The stop: no new rooms and /health 503 at once, every client told; the
  // process ends when the rooms and their connections have gone (each close
  // answered, or given up), or at the stop's time limit.
  net::steady_timer drain(context);
  auto deadline = Clock::time_point::max();
  std::function<void()> check_drained = [&] {
    if ((server->Rooms() == 0 && Connection::Live() == 0) || Clock::now() >= deadline) {
      listener->Stop();
      context.stop();
      return;
    }
    drain.expires_after(std::chrono::milliseconds(20));
    drain.async_wait([&](beast::error_code error) {
      if (!error) check_drained();
    });
  };
  signals.async_wait([&](beast::error_code error, int) {
    if (error) return;
    std::fprintf(stderr, "tq316-speed-server: stopping, %zu rooms open\n", server->Rooms());
    deadline = Clock::now() + options.stop_timeout;
    server->Stop();
    check_drained();
  });

  std::vector<std::thread> pool;
  for (int i = 1; i < threads; ++i) pool.emplace_back([&] { context.run(); });
  context.run();
  for (auto& thread : pool) thread.join();
  return 0;
}
