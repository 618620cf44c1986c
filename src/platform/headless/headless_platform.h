// The headless backend: a whole platform in memory, on a virtual clock.
//
// Implements every interface of the platform layer for tests and tools, one
// part per job:
// - HeadlessClock (Clock, Process): virtual; sleep(n) advances the tick count
//   by n at once, delivering the window's events (paint, close), stops and
//   probes at the ticks they are scheduled for; process exit unwinds the game
//   thread (HeadlessExit), so a run ends anywhere and is deterministic.
// - HeadlessKeys (KeyState): held by script, per virtual-key code over tick
//   ranges, or directly by a bot.
// - HeadlessWindow (WindowSystem): an in-memory client area; its set-up recorded.
// - Files: the POSIX files (PosixFiles) of a root folder (or the install
//   folders the options name), regular files only, in a ReplacingFiles for the
//   in-memory replacements and removals.
// - HeadlessWave (WavePlayer): recorded with its tick; each sound lasts a set time.
// - HeadlessLink (Link): the friend game's link over a network of the test's
//   on virtual time (an in-process room, or a script of frames), over a real
//   link for end-to-end runs, or none (every open is Closed, not available).
// HeadlessPlatform puts them together with the memory pixels as Graphics and
// gathers the scripting a test needs. remembering.h has the decorators that
// keep files and pictures for a whole process of games.
// Limitations: one thread; pictures are decoded by our own decoders.
// Dependencies: tq_platform_pixels, tq_platform_posix, the kit's server frames'
// reader, the platform layer (file lookup, portable text services).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_keys.h"
#include "platform/headless/headless_link.h"
#include "platform/headless/headless_wave.h"
#include "platform/headless/headless_window.h"
#include "platform/headless/replacing_files.h"
#include "platform/pixels/pixel_graphics.h"
#include "platform/platform.h"
#include "platform/posix/posix_files.h"

namespace tq::platform {

class HeadlessPlatform final {
 public:
  struct Options {
    Tick startTick = 0;
    std::string root = ".";      // the working directory of the program
    // Where an installed game keeps its files, and the user's settings folder:
    // used only when `root` has no res folder (see platform/kit/file_lookup.h).
    std::vector<std::string> installDirs;
    std::string userSettingsDir;
    std::uint32_t waveLength = 100;  // how long each played sound lasts, ms
    bool soundDevice = true;         // false: every play fails, as with no device
    std::uint32_t firstPaintDelay = 0;  // ms after the window thread starts
    Size screen{1290, 600};  // just room for the large window
  };

  explicit HeadlessPlatform(Options options);
  HeadlessPlatform(const HeadlessPlatform&) = delete;
  HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;
  Platform& platform() { return platform_; }

  // --- scripting -------------------------------------------------------
  // Keys are held for origin + from <= t < origin + to.
  void holdKey(int vk, std::uint32_t from, std::uint32_t to) { keys_.holdKey(vk, from, to); }
  void setKeyOrigin(Tick origin) { keys_.setOrigin(origin); }
  void clearKeys() { keys_.clear(); }
  // Holds or releases a key from now on, beside the script.
  void setKeyHeld(int vk, bool held) { keys_.setHeld(vk, held); }
  // Called on the game thread at the end of every sleep (for bots and checks).
  void setAfterEverySleep(std::function<void()> hook) { clock_.afterEverySleep = std::move(hook); }
  void paintAt(Tick t) { clock_.paintAt(t); }
  void closeAt(Tick t) { clock_.closeAt(t); }
  // The run stops (HeadlessStop) when the clock reaches t.
  void stopAt(Tick t) { clock_.stopAt(t); }
  // Calls `probe` on the game thread when a sleep reaches t (to look at the screen mid-run).
  void probeAt(Tick t, std::function<void()> probe) { clock_.probeAt(t, std::move(probe)); }
  // The friend game's link goes over this network (null: none), or over a
  // real link of the system's, on real time.
  void useNet(HeadlessNet* net) { link_.useNet(net); }
  void useRealLink(Link* real) { link_.useRealLink(real); }
  HeadlessLink& link() { return link_; }
  // nullopt makes the file missing.
  void replaceFile(const std::string& programPath, std::optional<Bytes> content) {
    files_.replace(programPath, std::move(content));
  }

  // --- observing -------------------------------------------------------
  Tick now() const { return clock_.now(); }
  const PixelSurface& windowPixels() const { return window_.pixels(); }
  using WavePlay = HeadlessWave::Play;
  const std::vector<WavePlay>& wavePlays() const { return wave_.plays(); }
  const std::string& title() const { return window_.title(); }
  bool fixedFrame() const { return window_.fixedFrame(); }
  bool smallIconSet() const { return window_.smallIconSet(); }
  Size outerSize() const { return window_.outerSize(); }

  // Runs `body` (the game thread) until the process exits or the run stops.
  // Returns the exit code, or nullopt when the run was stopped.
  std::optional<int> run(const std::function<void()>& body);

 private:
  HeadlessClock clock_;
  HeadlessKeys keys_;
  HeadlessWindow window_;
  PosixFiles posixFiles_;
  ReplacingFiles files_;
  HeadlessWave wave_;
  PixelGraphics graphics_;
  HeadlessLink link_;
  Platform platform_;
};

}  // namespace tq::platform
