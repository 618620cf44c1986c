// The room server's settings and the command line that sets them.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tq::server {

struct ServerOptions {
  std::string bind = "127.0.0.1";
  uint16_t port = 8317;
  int threads = 0;                 // 0: the machine's cores, at most 4
  char node = 'A';                 // the first character of this node's room codes
  std::string page_dir;            // the browser page's files; none served when empty
  std::vector<std::string> allowed_origins;  // besides the server's own and localhost's
  std::vector<std::string> trusted_proxies;  // peers whose X-Forwarded-For is believed

  int joins_per_minute = 30;       // /new and /room/CODE upgrades per address
  int messages_per_second = 20;    // per connection, after the burst
  int message_burst = 40;
  int send_queue_frames = 64;      // frames waiting for a slow reader before it is closed
  int max_rooms = 20000;           // /new answers 503 beyond it
  int connections_per_address = 64;  // at once; the trusted proxies have no limit
  std::chrono::milliseconds hello_timeout{5000};
  std::chrono::milliseconds idle_timeout{30000};
  std::chrono::milliseconds ping_interval{10000};
  std::chrono::milliseconds request_timeout{5000};  // an HTTP request's head, and the upgrade
  int clock_rate = 1;  // the rooms' clock runs this many times as fast (tests)
  std::chrono::milliseconds stop_timeout{3000};     // SIGTERM: the clients' time to close
};

// The result of reading the command line: options to run with, or an exit
// code after --help, --version or a mistake (already printed).
struct ParsedCommandLine {
  std::optional<ServerOptions> options;
  int exit_code = 0;
};

ParsedCommandLine ParseServerCommandLine(int argc, const char* const* argv, const char* version);

// The number of threads to run: the option, or the machine's cores up to 4.
int ThreadCount(const ServerOptions& options);

}  // namespace tq::server
