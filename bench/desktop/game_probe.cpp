// game_probe: times the real game from outside, on an X display with no window
// manager: process start to title screen, peak memory, and CPU during a deal,
// each beside a minimal program measured in the same run.
//
// Usage:
//   game_probe title  --dir DIR --client X,Y --runs N [--warmup N] [--frame FILE] -- COMMAND... [--vs BASELINE...
//                     [--also OTHER...]]
//   game_probe memory --dir DIR --client X,Y --runs N [--after S] [--frame FILE] -- COMMAND... [--vs BASELINE...]
//   game_probe soak   --dir DIR --client X,Y --seconds S -- COMMAND... [--vs BASELINE...]
// COMMAND (and BASELINE) run in DIR, which holds res/ (the glyph pictures the
// screen is read with); their output goes to our stderr. (X, Y) is where the
// window's client area lies on the screen. The screen is read from the root
// window (XGetImage), cell by cell against the glyph pictures; with --frame,
// the title is the exact frame of that file (bench/baseline/frame_file.h)
// over the whole client area, read with MIT-SHM (XShmGetImage). A BASELINE is a
// minimal program (bench/baseline) that shows the same title screen; the two
// run one after the other, COMMAND first, run by run (A B A B ...).
//   title: N runs of each (after N warm-up runs that are not counted): the time
//     from just before fork to the first screen read, polled every millisecond,
//     that shows {233}Speed{232} from column 6 of row 1 (with --frame: the
//     whole title frame, every pixel); each run's process is
//     killed once seen (figures title_ms, base_title_ms). OTHER, a second
//     command to set beside the first (another build of the game), takes its
//     turn after BASELINE (figure other_title_ms).
//   memory: N runs of each: the peak resident memory (VmHWM) S seconds (default
//     0.5) after the title showed (figures hwm_mib, base_hwm_mib); in the
//     first run, a note of where each one's resident memory lies, by mapping.
//   soak: one run, left alone: the title gives up waiting after five seconds
//     and level 1 starts; once the deal's field shows, BASELINE (which need
//     show nothing) is started beside it, then S seconds of CPU in 1-second
//     windows (figures cpu_pct, cpu_tree_pct; cpu_avg_pct from utime+stime;
//     base_cpu_pct and base_cpu_avg_pct for BASELINE in the same windows),
//     then the peak resident memory (VmHWM: hwm_mib for the game's process,
//     hwm_tree_mib summed over every process it started).
// Each command runs with TQ_PROBE_EXEC_NS set to the monotonic clock just
// before its exec, in nanoseconds (for bench/desktop/startup_trace.cpp).
// The probe adopts every process the commands leave behind (a child
// subreaper), so "the tree" is what COMMAND started, Wine's server and
// services included (BASELINE left out); it kills every process below it, by
// process id, before it ends.
#include <dirent.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "../baseline/frame_file.h"
#include "figures.h"
#include "lcd/lcd_geometry.h"
#include "platform/pixels/pixel_surface.h"
#include "support/screen_reader.h"

// Last: Xlib's macros (None, Status, ...) would clash with the names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

using Steady = std::chrono::steady_clock;
using tq::platform::PixelSurface;

double MsSince(Steady::time_point start) {
  return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

void SleepMs(double ms) { std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms)); }

struct Options {
  std::string mode, dir, frame;
  int clientX = 0, clientY = 0, runs = 20, warmup = 1;
  double seconds = 25, after = 0.5;
  std::vector<char*> command, baseline, other;  // each ends with a null pointer
};

std::optional<Options> Parse(int argc, char** argv) {
  if (argc < 2) return std::nullopt;
  Options o;
  o.mode = argv[1];
  if (o.mode != "title" && o.mode != "memory" && o.mode != "soak") return std::nullopt;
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
    } else if (key == "--frame") {
      o.frame = value;
    } else if (key == "--after") {
      o.after = std::atof(value.c_str());
    } else {
      return std::nullopt;
    }
  }
  std::vector<char*>* into = &o.command;
  for (++i; i < argc; ++i) {
    if (std::strcmp(argv[i], "--vs") == 0 && into == &o.command) {
      into = &o.baseline;
    } else if (std::strcmp(argv[i], "--also") == 0 && into == &o.baseline && !o.baseline.empty()) {
      into = &o.other;
    } else {
      into->push_back(argv[i]);
    }
  }
  if (o.dir.empty() || o.command.empty() || o.runs < 1 || o.seconds <= 0 || o.after < 0) return std::nullopt;
  if ((into == &o.baseline && o.baseline.empty()) || (into == &o.other && o.other.empty())) return std::nullopt;
  if (!o.other.empty() && o.mode != "title") return std::nullopt;
  o.command.push_back(nullptr);
  if (!o.baseline.empty()) o.baseline.push_back(nullptr);
  if (!o.other.empty()) o.other.push_back(nullptr);
  return o;
}

// The LCD's cells, read from the root window at the client area's position.
class Screen {
 public:
  Screen(Display* d, const Options& o)
      : d_(d), x_(o.clientX), y_(o.clientY), reader_(o.dir),
        client_(tq::lcd::CellX(tq::lcd::kColumns), tq::lcd::CellY(tq::lcd::kRows)) {
    if (!o.frame.empty()) openFrame(o.frame);
  }
  ~Screen() {
    if (shmImage_ != nullptr) {
      XShmDetach(d_, &shm_);
      XDestroyImage(shmImage_);
      shmdt(shm_.shmaddr);
    }
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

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
    if (shmImage_ != nullptr) return frameShown();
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
  // The frame to wait for, and a shared image of its size to read the screen into.
  void openFrame(const std::string& path) {
    if (!tq::bench::ReadFrame(path.c_str(), frame_)) throw std::runtime_error("cannot read the frame " + path);
    if (!XShmQueryExtension(d_)) throw std::runtime_error("the display has no MIT-SHM");
    const int screen = DefaultScreen(d_);
    shmImage_ = XShmCreateImage(d_, DefaultVisual(d_, screen), static_cast<unsigned>(DefaultDepth(d_, screen)),
                                ZPixmap, nullptr, &shm_, static_cast<unsigned>(frame_.w),
                                static_cast<unsigned>(frame_.h));
    if (shmImage_ == nullptr || shmImage_->bits_per_pixel != 32) throw std::runtime_error("no 32-bit shared image");
    shm_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(shmImage_->bytes_per_line) * frame_.h, IPC_CREAT | 0600);
    if (shm_.shmid < 0) throw std::runtime_error("shmget failed");
    shm_.shmaddr = shmImage_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
    shm_.readOnly = False;
    XShmAttach(d_, &shm_);
    XSync(d_, False);
    shmctl(shm_.shmid, IPC_RMID, nullptr);  // gone once both sides let go of it
  }

  // Every pixel of the client area is the frame's: the rows of the title's
  // glyphs first, which come last.
  bool frameShown() {
    if (!XShmGetImage(d_, DefaultRootWindow(d_), shmImage_, x_, y_, AllPlanes)) return false;
    const int titleTop = std::min(frame_.h, tq::lcd::CellY(1));
    const int titleEnd = std::min(frame_.h, tq::lcd::CellY(2));
    auto rowMatches = [&](int y) {
      const auto* in = reinterpret_cast<const std::uint32_t*>(shmImage_->data + y * shmImage_->bytes_per_line);
      const std::uint32_t* want = frame_.pixels.data() + static_cast<std::size_t>(y) * frame_.w;
      for (int x = 0; x < frame_.w; ++x) {
        if ((in[x] & 0xFFFFFF) != (want[x] & 0xFFFFFF)) return false;
      }
      return true;
    };
    for (int y = titleTop; y < titleEnd; ++y) {
      if (!rowMatches(y)) return false;
    }
    for (int y = 0; y < frame_.h; ++y) {
      if ((y < titleTop || y >= titleEnd) && !rowMatches(y)) return false;
    }
    return true;
  }

  Display* d_;
  int x_, y_;
  tq::test::ScreenReader reader_;
  PixelSurface client_;
  tq::bench::Frame frame_;
  XShmSegmentInfo shm_{};
  XImage* shmImage_ = nullptr;
};

pid_t Start(const Options& o, const std::vector<char*>& command) {
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(2, 1);
    if (chdir(o.dir.c_str()) != 0) _exit(126);
    // For a start-up trace of the command (bench/desktop/startup_trace.cpp).
    const auto execNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
        Steady::now().time_since_epoch()).count();
    setenv("TQ_PROBE_EXEC_NS", std::to_string(execNs).c_str(), 1);
    execvp(command[0], const_cast<char* const*>(command.data()));
    std::perror("game_probe: exec");
    _exit(127);
  }
  return pid;
}

// The fields of /proc/PID/stat after the process's name (the state first);
// none when the process has ended, also while it was being read (the text
// then comes cut short or empty).
std::optional<std::string> StatFields(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos || close + 2 >= stat.size()) return std::nullopt;
  return stat.substr(close + 2);
}

// Every process below us: the command's, and those it left to us; without
// `leaveOut` and the processes below it.
std::vector<pid_t> Tree(pid_t leaveOut = 0) {
  std::map<pid_t, std::vector<pid_t>> children;
  if (DIR* proc = opendir("/proc")) {
    while (dirent* e = readdir(proc)) {
      const pid_t pid = std::atoi(e->d_name);
      if (pid <= 0) continue;
      const std::optional<std::string> fields = StatFields(pid);
      if (!fields) continue;  // ended meanwhile
      std::istringstream rest(*fields);
      char state = 0;
      pid_t parent = 0;
      if (rest >> state >> parent) children[parent].push_back(pid);
    }
    closedir(proc);
  }
  std::vector<pid_t> tree, todo = {getpid()};
  while (!todo.empty()) {
    const pid_t p = todo.back();
    todo.pop_back();
    for (pid_t c : children[p]) {
      if (c == leaveOut) continue;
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
  const std::optional<std::string> fields = StatFields(pid);
  if (!fields) return 0;
  std::istringstream rest(*fields);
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

// The programs to alternate: COMMAND, BASELINE when there is one, and OTHER.
struct Program {
  const std::vector<char*>* command;
  const char* name;    // for the notes
  const char* prefix;  // of its figures' names
};
std::vector<Program> Programs(const Options& o) {
  std::vector<Program> p = {{&o.command, "game", ""}};
  if (!o.baseline.empty()) p.push_back({&o.baseline, "baseline", "base_"});
  if (!o.other.empty()) p.push_back({&o.other, "other", "other_"});
  return p;
}

// Starts the command and waits until its title shows; the time since just
// before fork, or nothing (the tree killed) when no title came within 60 s.
std::optional<double> StartToTitle(Screen& screen, const Options& o, const std::vector<char*>& command,
                                   pid_t& pid) {
  const auto start = Steady::now();
  pid = Start(o, command);
  if (!WaitFor(pid, 60, 1, [&] { return screen.titleShown(); })) {
    std::fprintf(stderr, "game_probe: %s: no title screen within 60 s\n", command[0]);
    KillTree();
    return std::nullopt;
  }
  return MsSince(start);
}

// Ends a run's process, and waits until its window has gone from the screen.
void EndRun(Screen& screen, pid_t pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  WaitFor(0, 5, 5, [&] { return !screen.titleShown(); });
}

int Title(Display* d, const Options& o) {
  Screen screen(d, o);
  const std::vector<Program> programs = Programs(o);
  std::vector<std::vector<double>> ms(programs.size());
  for (int run = 0; run < o.warmup + o.runs; ++run) {
    for (std::size_t k = 0; k < programs.size(); ++k) {
      pid_t pid = 0;
      const std::optional<double> took = StartToTitle(screen, o, *programs[k].command, pid);
      if (!took) return 1;
      if (run >= o.warmup) ms[k].push_back(*took);
      std::printf("note: run %d: %s: title after %.1f ms%s\n", run, programs[k].name, *took,
                  run < o.warmup ? " (warm-up)" : "");
      EndRun(screen, pid);
    }
  }
  KillTree();
  for (std::size_t k = 0; k < programs.size(); ++k) {
    tq::bench::PrintFigure(std::string(programs[k].prefix) + "title_ms", ms[k], "ms");
  }
  return 0;
}

// One note line: where the process's resident memory lies, by mapping: the
// named ones (libraries, [heap], [stack]) added up by name, anonymous ones one
// by one (their size beside), largest first.
void NoteResidentByMapping(pid_t pid, const char* who) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
  std::map<std::string, double> kib;
  std::string line, name;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (line.find('-') < line.find(' ') && std::isxdigit(static_cast<unsigned char>(line[0]))) {
      // "start-end perms offset dev inode [path]"
      std::istringstream header(line);
      std::string range, perms, offset, dev, inode, path;
      header >> range >> perms >> offset >> dev >> inode;
      std::getline(header, path);
      path.erase(0, path.find_first_not_of(' '));
      if (const std::size_t slash = path.rfind('/'); slash != std::string::npos) path.erase(0, slash + 1);
      if (path.empty()) {
        const std::size_t dash = range.find('-');
        const double size = static_cast<double>(std::stoull(range.substr(dash + 1), nullptr, 16) -
                                                std::stoull(range.substr(0, dash), nullptr, 16)) / (1 << 20);
        char anon[48];
        std::snprintf(anon, sizeof anon, "[anon %.1f MiB at %s]", size, range.substr(0, dash).c_str());
        path = anon;
      }
      name = path;
    } else if (line.rfind("Rss:", 0) == 0) {
      kib[name] += std::atof(line.c_str() + 4);
    }
  }
  std::vector<std::pair<double, std::string>> order;
  for (const auto& [n, k] : kib) order.emplace_back(k, n);
  std::sort(order.rbegin(), order.rend());
  std::printf("note: %s: resident by mapping:", who);
  for (std::size_t i = 0; i < order.size() && order[i].first >= 256; ++i) {
    std::printf(" %s %.2f MiB;", order[i].second.c_str(), order[i].first / 1024);
  }
  std::printf("\n");
}

int Memory(Display* d, const Options& o) {
  Screen screen(d, o);
  const std::vector<Program> programs = Programs(o);
  std::vector<std::vector<double>> mib(programs.size());
  for (int run = 0; run < o.runs; ++run) {
    for (std::size_t k = 0; k < programs.size(); ++k) {
      pid_t pid = 0;
      if (!StartToTitle(screen, o, *programs[k].command, pid)) return 1;
      SleepMs(o.after * 1000);
      mib[k].push_back(StatusMib(pid, "VmHWM:"));
      std::printf("note: run %d: %s: peak %.2f MiB, resident now %.2f MiB\n", run, programs[k].name,
                  mib[k].back(), StatusMib(pid, "VmRSS:"));
      if (run == 0) NoteResidentByMapping(pid, programs[k].name);
      EndRun(screen, pid);
    }
  }
  KillTree();
  for (std::size_t k = 0; k < programs.size(); ++k) {
    tq::bench::PrintFigure(std::string(programs[k].prefix) + "hwm_mib", mib[k], "MiB");
  }
  return 0;
}

int Soak(Display* d, const Options& o) {
  Screen screen(d, o);
  const auto start = Steady::now();
  pid_t pid = 0;
  const std::optional<double> title = StartToTitle(screen, o, o.command, pid);
  if (!title) return 1;
  tq::bench::PrintValue("soak_title_ms", *title, "ms");
  if (!WaitFor(pid, 30, 20, [&] { return screen.fieldShown(); })) {
    std::fprintf(stderr, "game_probe: the deal did not start within 30 s of the title\n");
    KillTree();
    return 1;
  }
  std::printf("note: the deal's field showed %.1f s after the start; process %d is %s\n",
              MsSince(start) / 1000, pid, Comm(pid).c_str());
  // The minimal program runs beside the deal, in the same 1-second windows.
  const pid_t base = o.baseline.empty() ? 0 : Start(o, o.baseline);

  auto treeCpuMs = [base] {
    double sum = 0;
    for (pid_t p : Tree(base)) sum += CpuMs(p);
    return sum;
  };
  std::vector<double> mine, tree, beside;
  std::map<pid_t, double> before;
  for (pid_t p : Tree(base)) before[p] = CpuMs(p);
  const double stat0 = StatCpuSeconds(pid), baseStat0 = base != 0 ? StatCpuSeconds(base) : 0;
  const auto soakStart = Steady::now();
  double lastMine = CpuMs(pid), lastTree = treeCpuMs(), lastBase = base != 0 ? CpuMs(base) : 0;
  auto last = Steady::now();
  for (int s = 1; s <= static_cast<int>(o.seconds); ++s) {
    SleepMs(1000.0 * s - MsSince(soakStart));
    const double nowMine = CpuMs(pid), nowTree = treeCpuMs(), nowBase = base != 0 ? CpuMs(base) : 0;
    const double wall = MsSince(last);
    last = Steady::now();
    mine.push_back(100 * (nowMine - lastMine) / wall);
    tree.push_back(100 * (nowTree - lastTree) / wall);
    beside.push_back(100 * (nowBase - lastBase) / wall);
    lastMine = nowMine;
    lastTree = nowTree;
    lastBase = nowBase;
  }
  const double soakMs = MsSince(soakStart);
  const double average = 100 * (StatCpuSeconds(pid) - stat0) / (soakMs / 1000);
  const double baseAverage = base != 0 ? 100 * (StatCpuSeconds(base) - baseStat0) / (soakMs / 1000) : 0;
  std::printf("note: CPU over the soak by process:");
  for (pid_t p : Tree(base)) {
    if (auto it = before.find(p); it != before.end()) {
      std::printf(" %s %.2f %%", Comm(p).c_str(), 100 * (CpuMs(p) - it->second) / soakMs);
    }
  }
  std::printf("\n");
  const bool stillDealing = screen.dealShown();
  tq::bench::PrintFigure("cpu_pct", mine, "%");
  tq::bench::PrintFigure("cpu_tree_pct", tree, "%");
  tq::bench::PrintValue("cpu_avg_pct", average, "%");
  if (base != 0) {
    if (!Alive(base)) std::printf("note: the baseline ended before the soak did\n");
    tq::bench::PrintFigure("base_cpu_pct", beside, "%");
    tq::bench::PrintValue("base_cpu_avg_pct", baseAverage, "%");
  }

  double treeHwm = 0;
  const std::vector<pid_t> all = Tree(base);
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
                 "usage: game_probe title|memory|soak --dir DIR --client X,Y [--runs N] [--warmup N] "
                 "[--after S] [--seconds S] -- COMMAND... [--vs BASELINE...]\n");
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
    rc = o->mode == "title" ? Title(d, *o) : o->mode == "memory" ? Memory(d, *o) : Soak(d, *o);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "game_probe: %s\n", e.what());
    KillTree();
  }
  XCloseDisplay(d);
  return rc;
}
