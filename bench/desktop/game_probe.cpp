// game_probe: times the real game from outside, on an X display with no window
// manager: process start to title screen, and CPU and peak memory during a deal.
//
// Usage:
//   game_probe title --dir DIR --client X,Y --runs N [--warmup N] -- COMMAND...
//   game_probe soak  --dir DIR --client X,Y --seconds S -- COMMAND...
// COMMAND runs in DIR, which holds res/ (the glyph pictures the screen is read
// with); its output goes to our stderr. (X, Y) is where the window's client area
// lies on the screen. The screen is read from the root window (XGetImage), cell
// by cell against the glyph pictures.
//   title: N runs (after N warm-up runs that are not counted): the time from
//     just before fork to the first screen read, polled every millisecond, that
//     shows {233}Speed{232} from column 6 of row 1; each run's game is killed
//     once seen (figure title_ms).
//   soak: one run, left alone: the title gives up waiting after five seconds
//     and level 1 starts; once the deal's field shows, S seconds of CPU in
//     1-second windows (figures cpu_pct, cpu_tree_pct; cpu_avg_pct from
//     utime+stime), then the peak resident memory (VmHWM: hwm_mib for the
//     game's process, hwm_tree_mib summed over every process it started).
// The probe adopts every process the command leaves behind (a child
// subreaper), so "the tree" is what the command started, Wine's server and
// services included; it kills that tree, by process id, before it ends.
#include <dirent.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "figures.h"
#include "lcd/lcd_geometry.h"
#include "platform/pixels/pixel_surface.h"
#include "support/screen_reader.h"

// Last: Xlib's macros (None, Status, ...) would clash with the names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using Steady = std::chrono::steady_clock;
using tq::platform::PixelSurface;

double MsSince(Steady::time_point start) {
  return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

void SleepMs(double ms) { std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms)); }

struct Options {
  std::string mode, dir;
  int clientX = 0, clientY = 0, runs = 20, warmup = 1;
  double seconds = 25;
  std::vector<char*> command;
};

std::optional<Options> Parse(int argc, char** argv) {
  if (argc < 2) return std::nullopt;
  Options o;
  o.mode = argv[1];
  if (o.mode != "title" && o.mode != "soak") return std::nullopt;
  int i = 2;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; i += 2) {
    if (i + 1 >= argc) return std::nullopt;
    const std::string key = argv[i], value = argv[i + 1];
    if (key == "--dir") {
      o.dir = value;
    } else if (key == "--client") {
      if (std::sscanf(value.c_str(), "%d,%d", &o.clientX, &o.clientY) != 2) return std::nullopt;
    } else if (key == "--runs") {
      o.runs = std::atoi(value.c_str());
    } else if (key == "--warmup") {
      o.warmup = std::atoi(value.c_str());
    } else if (key == "--seconds") {
      o.seconds = std::atof(value.c_str());
    } else {
      return std::nullopt;
    }
  }
  for (++i; i < argc; ++i) o.command.push_back(argv[i]);
  if (o.dir.empty() || o.command.empty() || o.runs < 1 || o.seconds <= 0) return std::nullopt;
  o.command.push_back(nullptr);
  return o;
}

// The LCD's cells, read from the root window at the client area's position.
class Screen {
 public:
  Screen(Display* d, const Options& o)
      : d_(d), x_(o.clientX), y_(o.clientY), reader_(o.dir),
        client_(tq::lcd::CellX(tq::lcd::kColumns), tq::lcd::CellY(tq::lcd::kRows)) {}

  // Grabs columns [c0, c1) of rows [r0, r1); false when the screen cannot be read.
  bool grab(int c0, int c1, int r0, int r1) {
    const int x = tq::lcd::CellX(c0), y = tq::lcd::CellY(r0);
    const int w = (c1 - c0) * tq::lcd::kCell, h = (r1 - r0) * tq::lcd::kCell;
    XImage* image = XGetImage(d_, DefaultRootWindow(d_), x_ + x, y_ + y, w, h, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    const bool plain = image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
                       image->blue_mask == 0xFF && image->bits_per_pixel == 32;
    if (plain) {
      for (int j = 0; j < h; ++j) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(image->data + j * image->bytes_per_line);
        std::uint32_t* out = client_.row(y + j) + x;
        for (int i = 0; i < w; ++i) out[i] = in[i] & 0xFFFFFF;
      }
    }
    XDestroyImage(image);
    return plain;
  }

  std::uint8_t cell(int column, int row) const { return reader_.cell(client_, column, row); }

  bool titleShown() {
    static const std::uint8_t kTitle[] = {233, 'S', 'p', 'e', 'e', 'd', 232};
    if (!grab(6, 13, 1, 2)) return false;
    for (int c = 6; c <= 12; ++c) {
      if (cell(c, 1) != kTitle[c - 6]) return false;
    }
    return true;
  }

  // The deal's field between moves: both centre piles show a rank and the
  // countdown's row holds nothing left of the player's cards.
  bool fieldShown() {
    if (!grab(0, tq::lcd::kColumns, 0, tq::lcd::kRows)) return false;
    const std::string ranks = "A23456789TJQK";
    for (int c : {15, 18}) {
      if (ranks.find(static_cast<char>(cell(c, 1))) == std::string::npos) return false;
    }
    for (int c = 0; c < 15; ++c) {
      if (cell(c, 3) != ' ') return false;
    }
    return true;
  }

  // Still in a deal: a centre pile shows a rank (also during a countdown).
  bool dealShown() {
    if (!grab(15, 19, 1, 2)) return false;
    const std::string ranks = "A23456789TJQK";
    return ranks.find(static_cast<char>(cell(15, 1))) != std::string::npos ||
           ranks.find(static_cast<char>(cell(18, 1))) != std::string::npos;
  }

 private:
  Display* d_;
  int x_, y_;
  tq::test::ScreenReader reader_;
  PixelSurface client_;
};

pid_t Start(const Options& o) {
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(2, 1);
    if (chdir(o.dir.c_str()) != 0) _exit(126);
    execvp(o.command[0], o.command.data());
    std::perror("game_probe: exec");
    _exit(127);
  }
  return pid;
}

// Every process below us: the command's, and those it left to us.
std::vector<pid_t> Tree() {
  std::map<pid_t, std::vector<pid_t>> children;
  if (DIR* proc = opendir("/proc")) {
    while (dirent* e = readdir(proc)) {
      const pid_t pid = std::atoi(e->d_name);
      if (pid <= 0) continue;
      std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
      std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const std::size_t close = stat.rfind(')');
      if (close == std::string::npos) continue;
      std::istringstream rest(stat.substr(close + 2));
      char state = 0;
      pid_t parent = 0;
      rest >> state >> parent;
      children[parent].push_back(pid);
    }
    closedir(proc);
  }
  std::vector<pid_t> tree, todo = {getpid()};
  while (!todo.empty()) {
    const pid_t p = todo.back();
    todo.pop_back();
    for (pid_t c : children[p]) {
      tree.push_back(c);
      todo.push_back(c);
    }
  }
  return tree;
}

void KillTree() {
  for (int round = 0; round < 10; ++round) {
    const std::vector<pid_t> tree = Tree();
    if (tree.empty()) return;
    for (pid_t pid : tree) kill(pid, SIGKILL);
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    SleepMs(50);
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
  }
}

// Time on the CPU of all the process's threads, in milliseconds.
double CpuMs(pid_t pid) {
  double ns = 0;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  if (DIR* dir = opendir(tasks.c_str())) {
    while (dirent* e = readdir(dir)) {
      if (e->d_name[0] == '.') continue;
      std::ifstream in(tasks + "/" + e->d_name + "/schedstat");
      double onCpu = 0;
      if (in >> onCpu) ns += onCpu;
    }
    closedir(dir);
  }
  return ns / 1e6;
}

// utime + stime of /proc/PID/stat (every thread, also ended ones), in seconds.
double StatCpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(stat.substr(close + 2));
  std::string field;
  double utime = 0, stime = 0;
  for (int n = 3; n <= 15 && rest >> field; ++n) {
    if (n == 14) utime = std::atof(field.c_str());
    if (n == 15) stime = std::atof(field.c_str());
  }
  return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A line of /proc/PID/status in MiB (its value is in kB), 0 when missing.
double StatusMib(pid_t pid, const char* key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) == 0) return std::atof(line.c_str() + std::strlen(key)) / 1024;
  }
  return 0;
}

std::string Comm(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

bool Alive(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

// Waits up to `seconds` for `shown`, polling every `everyMs`; gives up early
// when the process `pid` (if not 0) has ended.
template <typename Test>
bool WaitFor(pid_t pid, double seconds, double everyMs, Test shown) {
  const auto start = Steady::now();
  while (MsSince(start) < seconds * 1000) {
    if (shown()) return true;
    if (pid != 0 && !Alive(pid)) return false;
    SleepMs(everyMs);
  }
  return false;
}

int Title(Display* d, const Options& o) {
  Screen screen(d, o);
  std::vector<double> ms;
  for (int run = 0; run < o.warmup + o.runs; ++run) {
    const auto start = Steady::now();
    const pid_t pid = Start(o);
    if (!WaitFor(pid, 60, 1, [&] { return screen.titleShown(); })) {
      std::fprintf(stderr, "game_probe: run %d: no title screen within 60 s\n", run);
      KillTree();
      return 1;
    }
    const double took = MsSince(start);
    if (run >= o.warmup) ms.push_back(took);
    std::printf("note: run %d: title after %.1f ms%s\n", run, took, run < o.warmup ? " (warm-up)" : "");
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    // The next run must not see this one's window.
    WaitFor(0, 5, 5, [&] { return !screen.titleShown(); });
  }
  KillTree();
  tq::bench::PrintFigure("title_ms", ms, "ms");
  return 0;
}

int Soak(Display* d, const Options& o) {
  Screen screen(d, o);
  const auto start = Steady::now();
  const pid_t pid = Start(o);
  if (!WaitFor(pid, 60, 1, [&] { return screen.titleShown(); })) {
    std::fprintf(stderr, "game_probe: no title screen within 60 s\n");
    KillTree();
    return 1;
  }
  tq::bench::PrintValue("soak_title_ms", MsSince(start), "ms");
  if (!WaitFor(pid, 30, 20, [&] { return screen.fieldShown(); })) {
    std::fprintf(stderr, "game_probe: the deal did not start within 30 s of the title\n");
    KillTree();
    return 1;
  }
  std::printf("note: the deal's field showed %.1f s after the start; process %d is %s\n",
              MsSince(start) / 1000, pid, Comm(pid).c_str());

  auto treeCpuMs = [] {
    double sum = 0;
    for (pid_t p : Tree()) sum += CpuMs(p);
    return sum;
  };
  std::vector<double> mine, tree;
  std::map<pid_t, double> before;
  for (pid_t p : Tree()) before[p] = CpuMs(p);
  const double stat0 = StatCpuSeconds(pid);
  const auto soakStart = Steady::now();
  double lastMine = CpuMs(pid), lastTree = treeCpuMs();
  auto last = Steady::now();
  for (int s = 1; s <= static_cast<int>(o.seconds); ++s) {
    SleepMs(1000.0 * s - MsSince(soakStart));
    const double nowMine = CpuMs(pid), nowTree = treeCpuMs();
    const double wall = MsSince(last);
    last = Steady::now();
    mine.push_back(100 * (nowMine - lastMine) / wall);
    tree.push_back(100 * (nowTree - lastTree) / wall);
    lastMine = nowMine;
    lastTree = nowTree;
  }
  const double soakMs = MsSince(soakStart);
  const double average = 100 * (StatCpuSeconds(pid) - stat0) / (soakMs / 1000);
  std::printf("note: CPU over the soak by process:");
  for (pid_t p : Tree()) {
    if (auto it = before.find(p); it != before.end()) {
      std::printf(" %s %.2f %%", Comm(p).c_str(), 100 * (CpuMs(p) - it->second) / soakMs);
    }
  }
  std::printf("\n");
  const bool stillDealing = screen.dealShown();
  tq::bench::PrintFigure("cpu_pct", mine, "%");
  tq::bench::PrintFigure("cpu_tree_pct", tree, "%");
  tq::bench::PrintValue("cpu_avg_pct", average, "%");

  double treeHwm = 0;
  const std::vector<pid_t> all = Tree();
  for (pid_t p : all) treeHwm += StatusMib(p, "VmHWM:");
  tq::bench::PrintValue("hwm_mib", StatusMib(pid, "VmHWM:"), "MiB");
  tq::bench::PrintValue("hwm_tree_mib", treeHwm, "MiB");
  std::printf("note: %zu processes in the tree:", all.size());
  for (pid_t p : all) std::printf(" %s(%.1f MiB)", Comm(p).c_str(), StatusMib(p, "VmHWM:"));
  std::printf("\nnote: %s\n", stillDealing ? "the deal was still on at the end"
                                          : "no deal showed at the end: the figures are not a deal's");
  KillTree();
  return 0;
}

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
  std::optional<Options> o = Parse(argc, argv);
  if (!o) {
    std::fprintf(stderr,
                 "usage: game_probe title|soak --dir DIR --client X,Y [--runs N] [--warmup N] "
                 "[--seconds S] -- COMMAND...\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "game_probe: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreXErrors);
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  int rc = 1;
  try {
    rc = o->mode == "title" ? Title(d, *o) : Soak(d, *o);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "game_probe: %s\n", e.what());
    KillTree();
  }
  XCloseDisplay(d);
  return rc;
}
