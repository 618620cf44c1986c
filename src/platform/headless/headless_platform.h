// The headless backend: a whole platform in memory, on a virtual clock.
//
// Implements every interface of the platform layer for tests and tools:
// - Clock: virtual; sleep(n) advances the tick count by n at once. The tick
//   count is 32 bits and wraps; a run can start it anywhere.
// - Keys: held by script, per virtual-key code over tick ranges.
// - Window: an in-memory client area; the window thread's events are delivered
//   on the calling thread, at the virtual times they are scheduled for, so a
//   run is deterministic whatever the machine does.
// - Wave playback: recorded with its tick; each sound lasts a set time.
// - Files: read from a root folder (or the install folders the options name),
//   regular files only, with in-memory replacements and removals.
// - Process exit: unwinds the game thread (HeadlessExit) so a run ends anywhere.
// Limitations: one thread; pictures are decoded by our own decoders.
// Dependencies: tq_platform_pixels, tq_platform_posix, the platform layer
// (file lookup, portable text services).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_lookup.h"
#include "platform/pixels/pixel_graphics.h"
#include "platform/platform.h"

namespace tq::platform {

// Thrown through the game thread when the process ends or a run reaches its stop time.
struct HeadlessExit {
  int code;
};
struct HeadlessStop {};

// Graphics over memory pixels that, when asked to, decode each picture once per process.
class RememberingGraphics final : public Graphics {
 public:
  bool remember = false;
  std::unique_ptr<Surface> createSurface(int w, int h) override { return pixels_.createSurface(w, h); }
  void fillBlack(Surface& s) override { pixels_.fillBlack(s); }
  bool copy(const Surface& src, Rect from, Surface& to, int dx, int dy) override {
    return pixels_.copy(src, from, to, dx, dy);
  }
  std::unique_ptr<Surface> decodePicture(PictureKind kind, const std::string& path,
                                         const Bytes& bytes) override;

 private:
  PixelGraphics pixels_;
};

class HeadlessPlatform final : Clock, KeyState, WindowSystem, WavePlayer, Files, Process {
 public:
  struct Options {
    Tick startTick = 0;
    std::string root = ".";      // the working directory of the program
    // Where an installed game keeps its files, and the user's settings folder:
    // used only when `root` has no res folder (see platform/file_lookup.h).
    std::vector<std::string> installDirs;
    std::string userSettingsDir;
    std::uint32_t waveLength = 100;  // how long each played sound lasts, ms
    bool soundDevice = true;         // false: every play fails, as with no device
    std::uint32_t firstPaintDelay = 0;  // ms after the window thread starts
    Size screen{1290, 600};  // just room for the large window
    // Files read from the root folder and the pictures decoded from them are
    // kept for the rest of the process and shared by every platform that sets
    // this: thousands of games in one process then start up without reading
    // and decoding the same 260 pictures each time. Replaced files are never kept.
    bool rememberFiles = false;
  };

  explicit HeadlessPlatform(Options options);
  Platform& platform() { return platform_; }

  // --- scripting -------------------------------------------------------
  // Keys are held for origin + from <= t < origin + to.
  void holdKey(int vk, std::uint32_t from, std::uint32_t to);
  void setKeyOrigin(Tick origin) {
    keyOrigin_ = origin;
    scriptedValid_ = false;
    firstLive_ = 0;
  }
  void clearKeys() {
    keyScript_.clear();
    firstLive_ = 0;
    heldNow_.fill(false);
    heldNowCount_ = 0;
    scriptedValid_ = false;
  }
  // Holds or releases a key from now on, beside the script.
  void setKeyHeld(int vk, bool held) {
    if (heldNow_[vk & 0xFF] != held) heldNowCount_ += held ? 1 : -1;
    heldNow_[vk & 0xFF] = held;
  }
  // Called on the game thread at the end of every sleep (for bots and checks).
  std::function<void()> afterEverySleep;
  void paintAt(Tick t);
  void closeAt(Tick t);
  // The run stops (HeadlessStop) when the clock reaches t.
  void stopAt(Tick t);
  // Calls `probe` on the game thread when a sleep reaches t (to look at the screen mid-run).
  void probeAt(Tick t, std::function<void()> probe);
  // nullopt makes the file missing.
  void replaceFile(const std::string& programPath, std::optional<Bytes> content);

  // --- observing -------------------------------------------------------
  Tick now() const { return now_; }
  const PixelSurface& windowPixels() const { return window_; }
  struct WavePlay {
    Tick tick;
    std::string path;
  };
  const std::vector<WavePlay>& wavePlays() const { return wavePlays_; }
  const std::string& title() const { return title_; }
  bool fixedFrame() const { return fixedFrame_; }
  bool smallIconSet() const { return smallIcon_; }
  Size outerSize() const { return outer_; }

  // Runs `body` (the game thread) until the process exits or the run stops.
  // Returns the exit code, or nullopt when the run was stopped.
  std::optional<int> run(const std::function<void()>& body);

 private:
  // Clock
  Tick tickCount() override { return now_; }
  void sleep(std::uint32_t ms) override;
  // KeyState
  bool isKeyDown(int vk) override;
  bool anyKeyDown() override;
  void refreshScriptedKeys();  // the script's keys at this tick
  // WindowSystem
  void startWindowThread(WindowEvents& events, const char* title) override;
  Size screenSize() override { return options_.screen; }
  bool blitToWindow(const Surface& src, Rect from, int dx, int dy) override;
  void present(const Surface& frame, std::mutex& frameLock, Rect r) override;
  void setTitle(const char* title) override { title_ = title; }
  void setSmallIcon() override { smallIcon_ = true; }
  void setFixedFrame() override { fixedFrame_ = true; }
  void placeTopLeft(int outerW, int outerH) override;
  // WavePlayer
  bool play(const std::string& programPath) override;
  // Files
  std::optional<Bytes> readFile(const std::string& programPath, std::size_t limit) override;
  std::unique_ptr<FileReader> open(const std::string& programPath) override;
  std::string nativePath(const std::string& programPath) override;
  // Process
  [[noreturn]] void exit(int code) override;

  enum class EventKind { Paint, Close, Stop, Probe };
  struct Event {
    Tick at;
    EventKind kind;
    std::uint64_t order;  // equal times keep the order they were scheduled in
    std::function<void()> probe;
  };
  void schedule(Tick at, EventKind kind, std::function<void()> probe = {});
  void deliver(const Event& e);

  Options options_;
  FileLookup lookup_;
  Tick now_;
  Tick keyOrigin_;
  struct HeldKey {
    int vk;
    std::uint32_t from, to;
  };
  std::vector<HeldKey> keyScript_;  // in order of `from`
  std::size_t firstLive_ = 0;        // the keys before it were all released by scriptedT_
  std::uint32_t scriptedT_ = 0;
  std::array<bool, 256> heldNow_{};
  int heldNowCount_ = 0;
  std::array<bool, 256> scripted_{};  // the script's keys at scriptedAt_
  bool scriptedAny_ = false;
  Tick scriptedAt_ = 0;
  bool scriptedValid_ = false;
  std::vector<Event> events_queue_;
  std::uint64_t nextOrder_ = 0;
  std::map<std::string, std::optional<Bytes>> replaced_;
  std::vector<WavePlay> wavePlays_;
  WindowEvents* events_ = nullptr;
  PixelSurface window_{0, 0};
  std::string title_;
  bool fixedFrame_ = false, smallIcon_ = false;
  Size outer_{};
  RememberingGraphics graphics_;
  Platform platform_;
};

}  // namespace tq::platform
