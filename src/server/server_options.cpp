// The room server's command line: every setting has a default, and a wrong
// value is refused with the usage rather than run with a guess.
#include "server_options.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <functional>
#include <string_view>
#include <thread>

namespace tq::server {
namespace {

// The defaults named here are plain text. The values in force come from ServerOptions, and the
// ranges from the table in ParseServerCommandLine, so a change there has to be repeated here by
// hand.
constexpr const char* kUsage =
    "Usage: tq316-speed-server [OPTION]...\n"
    "The room server of TQ-316 SPEED's game against a friend: WebSocket rooms at\n"
    "/new and /room/CODE, /health, and the browser page's files, all on one port.\n"
    "\n"
    "  --port N              the port to listen on (default 8317; 0 picks a free one)\n"
    "  --bind ADDRESS        the address to listen on (default 127.0.0.1; 0.0.0.0 for\n"
    "                        every interface, so that phones on the network can join)\n"
    "  --threads N           threads serving the rooms (default: the cores, at most 4)\n"
    "  --node LETTER         this node's letter, the first of its room codes (default A)\n"
    "  --page DIR            serve the browser page's files from DIR\n"
    "  --allow-origin URL    also accept WebSocket upgrades from pages of this origin\n"
    "                        (repeatable; the server's own address and localhost's are\n"
    "                        always accepted, and a request without Origin)\n"
    "  --trusted-proxy ADDR  believe X-Forwarded-For from this peer (repeatable)\n"
    "  --join-rate N         rooms made or joined per address and minute (default 30)\n"
    "  --message-rate N      messages a second per connection (default 20)\n"
    "  --message-burst N     messages let through at once (default 40)\n"
    "  --send-queue N        frames queued for a slow reader before it is closed (64)\n"
    "  --max-rooms N         rooms at once; /new answers 503 beyond (default 20000)\n"
    "  --connections-per-address N  connections of one address at once, beyond which\n"
    "                        they are closed unanswered (default 64; none for a\n"
    "                        trusted proxy)\n"
    "  --clock-rate N        run the rooms' clock N times as fast: their countdowns, locks\n"
    "                        and the 20 s grace of a lost seat (for tests; default 1)\n"
    "  --hello-timeout-ms N  the time for a client's hello (default 5000)\n"
    "  --idle-timeout-ms N   silence before a connection is closed (default 30000)\n"
    "  --ping-interval-ms N  silence before a keep-alive ping (default 10000)\n"
    "  --request-timeout-ms N  the time for a request's head, an upgrade or a close\n"
    "                        (default 5000)\n"
    "  --stop-timeout-ms N   after SIGTERM, the clients' time to close (default 3000)\n"
    "  --help                show this and exit\n"
    "  --version             show the version and exit\n"
    "\n"
    "The first line on stdout is the address it serves, e.g. http://127.0.0.1:8317/;\n"
    "one line on stderr for each room when it ends. SIGTERM or Ctrl-C stops it: no\n"
    "new rooms, every client told, then the exit.\n";

// Accepts only a whole decimal number within the range. from_chars skips no spaces and takes no
// plus sign, and the check on `end` refuses leftovers such as the "x" of "80x". Empty text and a
// number too big for long come back as errors. `out` is written only on success.
bool ParseInt(std::string_view text, long min, long max, long& out) {
  long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) {
    return false;
  }
  out = value;
  return true;
}

}  // namespace

ParsedCommandLine ParseServerCommandLine(int argc, const char* const* argv, const char* version) {
  ServerOptions options;
  // Every refusal goes this way: the reason and the usage on stderr, no options, and exit status
  // 2. Help and version also return no options, but print to stdout with status 0.
  auto refuse = [](const std::string& why) {
    std::fprintf(stderr, "tq316-speed-server: %s\n%s", why.c_str(), kUsage);
    return ParsedCommandLine{std::nullopt, 2};
  };
  // Builds a setter that checks the range before it stores anything, so the narrowing casts in the
  // table cannot lose digits: 70000 for --port is refused before the cast to uint16_t. The bounds
  // and `set` are copied, since the setter outlives this call.
  auto number = [&](long min, long max, auto set) {
    return [min, max, set](std::string_view value) {
      long n = 0;
      if (!ParseInt(value, min, max, n)) return false;
      set(n);
      return true;
    };
  };
  // Timeouts run from `min` up to an hour. Capturing `field` by reference binds to the member of
  // `options` itself, which lives as long as the table does.
  auto millis = [&](std::chrono::milliseconds& field, long min) {
    return number(min, 3'600'000, [&field](long n) { field = std::chrono::milliseconds(n); });
  };
  // An option that takes a value, and its setter, which returns false when the value is refused.
  struct Valued {
    std::string_view name;
    std::function<bool(std::string_view)> set;
  };
  // To add an option, add a row here and its text to the usage. Some setters store the value
  // before judging it; that does no harm, as a refusal discards `options` altogether. An option
  // given twice keeps the last value, except --allow-origin and --trusted-proxy, which collect
  // them all.
  const Valued valued[] = {
      {"--port", number(0, 65535, [&](long n) { options.port = static_cast<uint16_t>(n); })},
      {"--bind", [&](std::string_view v) { options.bind = v; return !v.empty(); }},
      {"--threads", number(1, 256, [&](long n) { options.threads = static_cast<int>(n); })},
      {"--node",
       [&](std::string_view v) {
         // Exactly one capital letter: "a" and "AB" are both refused.
         if (v.size() != 1 || v[0] < 'A' || v[0] > 'Z') return false;
         options.node = v[0];
         return true;
       }},
      {"--page", [&](std::string_view v) { options.page_dir = v; return !v.empty(); }},
      {"--allow-origin",
       [&](std::string_view v) { options.allowed_origins.emplace_back(v); return !v.empty(); }},
      {"--trusted-proxy",
       [&](std::string_view v) { options.trusted_proxies.emplace_back(v); return !v.empty(); }},
      {"--join-rate", number(1, 1'000'000, [&](long n) { options.joins_per_minute = static_cast<int>(n); })},
      {"--message-rate",
       number(1, 1'000'000, [&](long n) { options.messages_per_second = static_cast<int>(n); })},
      {"--message-burst", number(1, 1'000'000, [&](long n) { options.message_burst = static_cast<int>(n); })},
      {"--send-queue", number(1, 1'000'000, [&](long n) { options.send_queue_frames = static_cast<int>(n); })},
      {"--max-rooms", number(1, 10'000'000, [&](long n) { options.max_rooms = static_cast<int>(n); })},
      {"--connections-per-address",
       number(1, 1'000'000, [&](long n) { options.connections_per_address = static_cast<int>(n); })},
      {"--clock-rate", number(1, 1000, [&](long n) { options.clock_rate = static_cast<int>(n); })},
      {"--hello-timeout-ms", millis(options.hello_timeout, 1)},
      {"--idle-timeout-ms", millis(options.idle_timeout, 1)},
      {"--ping-interval-ms", millis(options.ping_interval, 1)},
      {"--request-timeout-ms", millis(options.request_timeout, 1)},
      {"--stop-timeout-ms", millis(options.stop_timeout, 1)},
  };

  // Arguments are handled from left to right, so a bad value before --help is still refused, while
  // anything after --help is not looked at.
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return {std::nullopt, 0};
    }
    if (arg == "--version") {
      std::printf("tq316-speed-server %s\n", version);
      return {std::nullopt, 0};
    }
    std::string_view name = arg, value;
    bool has_value = false;
    // Splits at the first '=', so the value may hold more of them: "--page=a=b" sets the folder
    // "a=b".
    if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      // Kept apart from an empty value: "--page=" must be refused by its setter, not take the next
      // argument as its folder.
      has_value = true;
    }
    auto option = std::find_if(std::begin(valued), std::end(valued),
                               [&](const Valued& v) { return v.name == name; });
    if (option == std::end(valued)) return refuse("unknown option " + std::string(arg));
    if (!has_value) {
      if (i + 1 >= argc) return refuse(std::string(name) + " needs a value");
      // The next argument is the value whatever it looks like, and the loop skips it: "--port
      // --help" is a bad port, not a call for help.
      value = argv[++i];
    }
    if (!option->set(value)) {
      return refuse("bad value for " + std::string(name) + ": " + std::string(value));
    }
  }
  // Waits until the whole line is read, since the two options may come in either order and one may
  // keep its default. Equal values are refused too: silence would then close a connection at the
  // very moment its ping fell due. With the default ping of 10000, "--idle-timeout-ms 10000" alone
  // is refused.
  if (options.idle_timeout <= options.ping_interval) {
    return refuse("--idle-timeout-ms must be longer than --ping-interval-ms");
  }
  return {options, 0};
}

int ThreadCount(const ServerOptions& options) {
  // The command line takes no count below 1, so zero or less means that none was chosen.
  if (options.threads > 0) return options.threads;
  // hardware_concurrency may return 0 when it cannot tell, and the clamp turns that into one
  // thread. Two cores give 2 threads, sixteen give 4.
  int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores, 1, 4);
}

}  // namespace tq::server
