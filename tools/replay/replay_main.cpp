// replay: runs the game on the headless backend with a given seed and held keys,
// and prints what the screen and the beeper did, for comparing runs.
//
// Usage: replay --seed N [--keys FILE] --until MS
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "game/program.h"
#include "platform/headless/headless_platform.h"
#include "platform/posix/regular_file.h"
#include "replay/key_script.h"
#include "replay/trace_observer.h"

namespace {

constexpr std::size_t kMaxKeyFileBytes = std::size_t{16} << 20;
constexpr const char* kUsage = "usage: replay --seed N [--keys FILE] --until MS\n";

int Usage(const std::string& why) {
  std::cerr << "replay: " << why << "\n" << kUsage;
  return 2;
}

bool TakesValue(const std::string& arg) {
  return arg == "--seed" || arg == "--until" || arg == "--keys";
}

bool ParseU32(const std::string& s, std::uint32_t& out) {
  if (s.empty() || s.size() > 10) return false;
  std::uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > 0xFFFFFFFFu) return false;
  out = static_cast<std::uint32_t>(v);
  return true;
}

// Starts the trace, the key script and the stop time at the title screen,
// which begins right after the random source has been seeded.
class ReplayObserver final : public tq::GameObserver {
 public:
  ReplayObserver(tq::platform::HeadlessPlatform& hp, std::uint32_t until)
      : hp_(hp), until_(until), trace_(hp.platform().clock, std::cout) {}

  void onSeedFromClock() override {
    tq::platform::Tick origin = hp_.now();
    trace_.start(origin);
    hp_.setKeyOrigin(origin);
    hp_.stopAt(origin + until_);
  }
  void onClear() override { trace_.onClear(); }
  void onScroll() override { trace_.onScroll(); }
  void onPut(int c, int r, std::uint8_t code) override { trace_.onPut(c, r, code); }
  void onBeep(int tone) override { trace_.onBeep(tone); }
  std::uint32_t elapsed() { return trace_.elapsed(); }

 private:
  tq::platform::HeadlessPlatform& hp_;
  std::uint32_t until_;
  tq::replay::TraceObserver trace_;
};

}  // namespace

int main(int argc, char** argv) {
  std::uint32_t seed = 0, until = 0;
  bool haveSeed = false, haveUntil = false;
  std::string keyFile;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (!TakesValue(arg)) return Usage("unknown option " + arg);
    if (i + 1 >= argc) return Usage("missing value after " + arg);
    std::string value = argv[++i];
    if (arg == "--seed") {
      if (!ParseU32(value, seed)) return Usage("--seed takes a number from 0 to 4294967295");
      haveSeed = true;
    } else if (arg == "--until") {
      if (!ParseU32(value, until)) return Usage("--until takes milliseconds");
      haveUntil = true;
    } else if (arg == "--keys") {
      if (value.empty()) return Usage("--keys takes a file name");
      keyFile = value;
    }
  }
  if (!haveSeed || !haveUntil) return Usage("--seed and --until are required");

  tq::platform::HeadlessPlatform hp({});
  hp.replaceFile("TQ316_ini.txt", std::nullopt);
  if (!keyFile.empty()) {
    // A key file is a few lines; a FIFO, a device or a directory is refused
    // rather than waited on or read without end.
    std::optional<tq::platform::Bytes> bytes = tq::platform::ReadRegularFile(keyFile, kMaxKeyFileBytes);
    if (!bytes) return Usage("cannot read " + keyFile + ": not a readable regular file of at most 16 MiB");
    std::istringstream in(std::string(bytes->begin(), bytes->end()));
    std::string error;
    auto keys = tq::replay::ParseKeyScript(in, error);
    if (!keys) return Usage(keyFile + ": " + error);
    for (const auto& k : *keys) hp.holdKey(k.vk, k.from, k.to);
  }
  auto program = std::make_unique<tq::Program>(hp.platform());
  ReplayObserver observer(hp, until);
  program->setObserver(&observer);
  program->overrideSeed(seed);
  hp.run([&] { program->run(); });
  std::cout << observer.elapsed() << " end\n";
  return 0;
}
