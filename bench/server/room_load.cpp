// The room server's load: N rooms of two scripted clients, each pressing a
// card every 200 ms, and the round trip of each press (the send to the answer
// that echoes its seq). Against the echo floor (--echo) the same clients and
// presses, each press sent back as it is.
//
// Usage: room_load --port P --rooms N [--seconds S] [--warmup S] [--threads T]
//                  [--echo] [--pid SERVER_PID]
// Prints "figure" and "samples" lines for scripts/lib/stats.py, and one line
// "result rooms=... failed=... p50_us=... p99_us=... cpu_s=... rss_kib=...".
#include <sys/resource.h>

#include <array>
#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/json.hpp>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace json = boost::json;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

// Drives many two-seat rooms over WebSocket and reports how long presses take to be answered. main
// starts a pool of io_context threads and opens rooms in chains: a first Player asks for /new, its
// greeting supplies the code for the second, and the second's greeting starts the next room. After
// the set-up wait each Player presses on its own timer, and after a warm-up the flag in Shared
// opens the window in which trips are recorded. The pool is joined before the Histogram is read,
// so the printed figures no longer change.
struct Settings {
  std::string host = "127.0.0.1";
  uint16_t port = 0;
  int rooms = 100;
  int seconds = 20;
  int warmup = 3;
  int threads = 4;
  bool echo = false;
  int pid = 0;
  int press_ms = 200;
};

// Round trips in 10 µs buckets up to 1 s, counted from any thread.
class Histogram {
 public:
  void Add(Clock::duration d) {
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(d).count();
    // 137 µs goes to bucket 13. A trip of 1 s or more lands in the last bucket, so it still counts
    // towards the ranks but its true length is lost.
    size_t bucket = std::min<size_t>(static_cast<size_t>(us / 10), kBuckets - 1);
    counts_[bucket].fetch_add(1, std::memory_order_relaxed);
  }
  uint64_t Count() const {
    uint64_t n = 0;
    for (const auto& c : counts_) n += c.load();
    return n;
  }
  // The upper bound of the bucket holding the nearest-rank quantile, in µs.
  double Quantile(double q) const {
    uint64_t total = Count(), seen = 0;
    if (total == 0) return 0;
    // For three samples and q = 0.5 the rank is ceil(1.5) = 2, the middle one. With q = 1 it is
    // the total, which finds the longest trip's bucket.
    uint64_t rank = static_cast<uint64_t>(std::ceil(q * static_cast<double>(total)));
    for (size_t i = 0; i < kBuckets; ++i) {
      seen += counts_[i].load();
      if (seen >= rank) return static_cast<double>((i + 1) * 10);
    }
    return kBuckets * 10.0;
  }

 private:
  static constexpr size_t kBuckets = 100000;
  std::array<std::atomic<uint64_t>, kBuckets> counts_{};
};

struct Shared {
  Settings settings;
  net::io_context* context = nullptr;
  Histogram rtt;
  // Sends, answers and misses are counted only while this is set, so the warm-up and the shutdown
  // stay out of the figures.
  std::atomic<bool> measuring{false};
  std::atomic<int> ready{0};
  // Counts players, at most once each, whereas ready counts rooms, when the second seat is
  // greeted.
  std::atomic<int> failed{0};
  std::atomic<uint64_t> sent{0};
  std::atomic<uint64_t> answered{0};
  std::atomic<uint64_t> unanswered{0};  // a press still waiting at the next one
};

// Halving puts two neighbouring codes on one rank: 2 and 3 both give 1. Ranks one apart fit, and
// so do the two ends: 2 and 26 give 1 and 13, a distance of 12. A 0 on either side fits nothing.
bool Fits(int card, int pile) {
  if (card == 0 || pile == 0) return false;
  int d = std::abs(card / 2 - pile / 2);
  return d == 1 || d == 12;
}

// One seat: connects, says hello, then presses every press_ms.
class Player : public std::enable_shared_from_this<Player> {
 public:
  using Ready = std::function<void(const std::string& code)>;

  // The timer takes the stream's strand, so the completion handlers of both run one at a time and
  // fields such as pending_ and seq_ carry no lock.
  Player(Shared& shared, std::string path, Ready ready)
      : shared_(shared), ws_(net::make_strand(*shared.context)), timer_(ws_.get_executor()),
        path_(std::move(path)), ready_(std::move(ready)) {}

  // The player must already belong to a shared_ptr: each handler keeps a copy, which holds the
  // player alive while its operation is pending.
  void Start() {
    auto& socket = beast::get_lowest_layer(ws_);
    socket.expires_after(std::chrono::seconds(30));
    socket.async_connect(tcp::endpoint(net::ip::make_address(shared_.settings.host), shared_.settings.port),
                         [self = shared_from_this()](beast::error_code e) { self->OnConnect(e); });
  }

  void StartPressing(Clock::duration phase) {
    timer_.expires_after(phase);
    timer_.async_wait([self = shared_from_this()](beast::error_code e) {
      if (!e) self->Press();
    });
  }

 private:
  // Several operations can fail for one player, so failed_ keeps the count to one. Cancelling the
  // timer ends its wait with an error, which stops the chain of presses.
  void Fail() {
    if (failed_) return;
    failed_ = true;
    shared_.failed.fetch_add(1);
    timer_.cancel();
  }

  void OnConnect(beast::error_code e) {
    if (e) return Fail();
    // Without this, Nagle's algorithm could hold a small frame back and add the delay to the round
    // trip.
    beast::get_lowest_layer(ws_).socket().set_option(tcp::no_delay(true));
    // The connect limit would otherwise stay in force for later reads and writes; from here the
    // WebSocket stream's own timeouts take over.
    beast::get_lowest_layer(ws_).expires_never();
    ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
    ws_.async_handshake(shared_.settings.host, path_, [self = shared_from_this()](beast::error_code e) {
      if (e) return self->Fail();
      self->Send(R"({"t":"hello","v":1})");
      self->Read();
    });
  }

  void Send(std::string text) {
    // Beast permits one write at a time on a stream, and out_ has to stay unchanged until that
    // write completes. Text handed over meanwhile is not queued.
    if (writing_) return;
    writing_ = true;
    out_ = std::move(text);
    ws_.text(true);
    ws_.async_write(net::buffer(out_), [self = shared_from_this()](beast::error_code e, size_t) {
      self->writing_ = false;
      if (e) self->Fail();
    });
  }

  void Read() {
    ws_.async_read(in_, [self = shared_from_this()](beast::error_code e, size_t) {
      if (e) return self->Fail();
      self->OnMessage(beast::buffers_to_string(self->in_.data()));
      // async_read appends to the buffer, so the message just handled has to go before the next
      // read, or the two would be parsed as one text.
      self->in_.consume(self->in_.size());
      self->Read();
    });
  }

  void OnMessage(const std::string& text) {
    boost::system::error_code error;
    json::value value = json::parse(text, error);
    if (error || !value.is_object()) return Fail();
    const auto& object = value.as_object();
    if (!greeted_) {
      // The room's "room" frame, or on the floor the hello sent back.
      greeted_ = true;
      std::string code;
      if (auto it = object.find("code"); it != object.end()) code = std::string(it->value().as_string());
      if (ready_) ready_(code);
      return;
    }
    auto t = object.find("t");
    // An echoed press has the type play, so on the floor you_, piles_ and ver_ stay 0 and each
    // press asks for slot 0.
    if (t != object.end() && t->value().as_string() == "state") {
      ver_ = object.at("ver").as_int64();
      const auto& you = object.at("you").as_array();
      const auto& piles = object.at("piles").as_array();
      for (size_t i = 0; i < 4; ++i) you_[i] = static_cast<int>(you[i].as_int64());
      for (size_t i = 0; i < 2; ++i) piles_[i] = static_cast<int>(piles[i].as_array()[0].as_int64());
    }
    auto seq = object.find("seq");
    // Only the newest press is matched: with pending_ at 8, a late answer to 7 is passed over.
    // Numbering starts at 1, so -1 can mark that nothing is awaited.
    if (pending_ >= 0 && seq != object.end() && seq->value().is_int64() && seq->value().as_int64() == pending_) {
      if (shared_.measuring.load(std::memory_order_relaxed)) {
        shared_.rtt.Add(Clock::now() - sent_at_);
        shared_.answered.fetch_add(1, std::memory_order_relaxed);
      }
      pending_ = -1;
    }
  }

  void Press() {
    if (failed_) return;
    if (pending_ >= 0 && shared_.measuring.load(std::memory_order_relaxed)) {
      shared_.unanswered.fetch_add(1, std::memory_order_relaxed);
    }
    // The first card that fits either pile is played; when none fits, slot 0 is sent all the same,
    // which keeps the rate of presses steady.
    int slot = 0;
    for (int i = 0; i < 4; ++i) {
      if (Fits(you_[i], piles_[0]) || Fits(you_[i], piles_[1])) {
        slot = i;
        break;
      }
    }
    pending_ = ++seq_;
    sent_at_ = Clock::now();
    if (shared_.measuring.load(std::memory_order_relaxed)) shared_.sent.fetch_add(1, std::memory_order_relaxed);
    Send(R"({"t":"play","slot":)" + std::to_string(slot) + R"(,"seq":)" + std::to_string(seq_) + R"(,"ver":)" +
         std::to_string(ver_) + "}");
    // The next deadline is counted from the last one, not from now, so delays do not add up: a
    // phase of 37 ms gives 37, 237 and 437 even if one press runs late.
    timer_.expires_at(timer_.expiry() + std::chrono::milliseconds(shared_.settings.press_ms));
    timer_.async_wait([self = shared_from_this()](beast::error_code e) {
      if (!e) self->Press();
    });
  }

  Shared& shared_;
  websocket::stream<beast::tcp_stream> ws_;
  net::steady_timer timer_;
  std::string path_;
  Ready ready_;
  beast::flat_buffer in_;
  std::string out_;
  bool writing_ = false;
  bool greeted_ = false;
  bool failed_ = false;
  int64_t seq_ = 0;
  int64_t pending_ = -1;
  int64_t ver_ = 0;
  Clock::time_point sent_at_{};
  std::array<int, 4> you_{};
  std::array<int, 2> piles_{};
};

// CPU seconds (user + system) and resident KiB of a process, from /proc.
double CpuSeconds(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The process name stands in brackets and may itself contain spaces or brackets, so fields are
  // counted from the last bracket. What follows it is field 3, where the loop starts.
  auto close = line.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  double utime = 0, stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::stod(field);
    if (i == 15) {
      stime = std::stod(field);
      break;
    }
  }
  return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long ResidentKib(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

bool ParseArgs(int argc, char** argv, Settings& s) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (arg == "--port") s.port = static_cast<uint16_t>(std::stoi(next()));
    else if (arg == "--host") s.host = next();
    else if (arg == "--rooms") s.rooms = std::stoi(next());
    else if (arg == "--seconds") s.seconds = std::stoi(next());
    else if (arg == "--warmup") s.warmup = std::stoi(next());
    else if (arg == "--threads") s.threads = std::stoi(next());
    else if (arg == "--pid") s.pid = std::stoi(next());
    else if (arg == "--press-ms") s.press_ms = std::stoi(next());
    else if (arg == "--echo") s.echo = true;
    else return false;
  }
  return s.port != 0 && s.rooms > 0;
}

}  // namespace

int main(int argc, char** argv) {
  Shared shared;
  if (!ParseArgs(argc, argv, shared.settings)) {
    std::fprintf(stderr,
                 "usage: room_load --port P --rooms N [--seconds S] [--warmup S] [--threads T] [--echo] "
                 "[--pid SERVER_PID] [--press-ms MS] [--host H]\n");
    return 2;
  }
  const Settings& s = shared.settings;
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
    // Each room takes two sockets, so 1000 rooms need over 2000 descriptors, more than the common
    // soft limit of 1024.
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  net::io_context context(s.threads);
  shared.context = &context;
  long rss_before = s.pid ? ResidentKib(s.pid) : 0;

  // Rooms are made a few hundred at a time: a burst of thousands of SYNs
  // would overflow the listen queue and measure the kernel, not the server.
  std::vector<std::shared_ptr<Player>> players;
  std::mutex players_mutex;
  std::atomic<int> started{0};
  const int kInFlight = 200;
  std::function<void()> start_room = [&] {
    // Each caller gets its own index, even from several threads. With 50 rooms, the first 50 of
    // the 200 opening calls make one and the rest return.
    int index = started.fetch_add(1);
    if (index >= s.rooms) return;
    auto join = [&](const std::string& code) {
      std::string path = s.echo ? "/new" : "/room/" + code;
      auto second = std::make_shared<Player>(shared, path, [&](const std::string&) {
        shared.ready.fetch_add(1);
        start_room();
      });
      {
        std::lock_guard lock(players_mutex);
        players.push_back(second);
      }
      second->Start();
    };
    // The room's code comes in the answer to the first seat's hello.
    auto made = std::make_shared<Player>(shared, "/new", join);
    {
      std::lock_guard lock(players_mutex);
      players.push_back(made);
    }
    made->Start();
  };
  // Keeps run() from returning while there is nothing to do yet, as the threads start before the
  // first room.
  auto work = net::make_work_guard(context);
  std::vector<std::thread> pool;
  for (int i = 0; i < s.threads; ++i) pool.emplace_back([&] { context.run(); });
  auto setup_start = Clock::now();
  for (int i = 0; i < kInFlight; ++i) start_room();
  while (shared.ready.load() + shared.failed.load() < s.rooms &&
         Clock::now() - setup_start < std::chrono::seconds(120)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  double setup_s = std::chrono::duration<double>(Clock::now() - setup_start).count();

  {
    std::lock_guard lock(players_mutex);
    std::mt19937 random(1);
    std::uniform_int_distribution<int> phase(0, s.press_ms - 1);
    for (auto& player : players) {
      // The phase is drawn here, on one thread, because the generator has no lock. Spreading the
      // starts over one interval keeps the presses from arriving all together.
      net::post(net::make_strand(context), [player, p = phase(random)] {
        player->StartPressing(std::chrono::milliseconds(p));
      });
    }
  }
  std::this_thread::sleep_for(std::chrono::seconds(s.warmup));
  double cpu_start = s.pid ? CpuSeconds(s.pid) : 0;
  auto window_start = Clock::now();
  shared.measuring = true;
  std::this_thread::sleep_for(std::chrono::seconds(s.seconds));
  shared.measuring = false;
  // A sleep can overrun, so the CPU share is divided by the time that really passed: 30 CPU
  // seconds over 20 s give 1.5.
  double window = std::chrono::duration<double>(Clock::now() - window_start).count();
  double cpu = s.pid ? CpuSeconds(s.pid) - cpu_start : 0;
  long rss = s.pid ? ResidentKib(s.pid) : 0;
  context.stop();
  for (auto& thread : pool) thread.join();

  const char* what = s.echo ? "echo" : "server";
  std::printf("figure %s_rtt_us %.0f %.0f %llu us %.0f\n", what, shared.rtt.Quantile(0.5), shared.rtt.Quantile(0.99),
              static_cast<unsigned long long>(shared.rtt.Count()), shared.rtt.Quantile(1.0));
  std::printf(
      "result %s rooms=%d ready=%d failed=%d setup_s=%.1f sent=%llu answered=%llu unanswered=%llu "
      "p50_us=%.0f p99_us=%.0f p999_us=%.0f max_us=%.0f cpu_s=%.2f cpu_share=%.3f rss_kib=%ld "
      "rss_before_kib=%ld rss_per_room_kib=%.2f\n",
      what, s.rooms, shared.ready.load(), shared.failed.load(), setup_s,
      static_cast<unsigned long long>(shared.sent.load()), static_cast<unsigned long long>(shared.answered.load()),
      static_cast<unsigned long long>(shared.unanswered.load()), shared.rtt.Quantile(0.5), shared.rtt.Quantile(0.99),
      shared.rtt.Quantile(0.999), shared.rtt.Quantile(1.0), cpu, cpu / window, rss, rss_before,
      s.rooms ? static_cast<double>(rss - rss_before) / s.rooms : 0.0);
  // _Exit does not flush stdio, so output still buffered would be lost.
  std::fflush(stdout);
  std::_Exit(0);  // thousands of sockets need no orderly close
}
