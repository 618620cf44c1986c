// The headless backend: a whole platform in memory, on a virtual clock.
#include "platform/headless/headless_platform.h"

#include <algorithm>
#include <mutex>

#include "platform/bytes_reader.h"
#include "platform/own_surface.h"
#include "platform/portable_text.h"
#include "platform/posix/regular_file.h"

namespace tq::platform {

namespace {

// What platforms with `rememberFiles` share for the rest of the process.
struct Remembered {
  std::mutex mutex;
  std::map<std::pair<std::string, std::size_t>, std::optional<Bytes>> files;  // by path and limit
  std::map<std::pair<int, Bytes>, PixelSurface> pictures;  // by kind and content
};
Remembered& TheRemembered() {
  static Remembered r;
  return r;
}

}  // namespace

std::unique_ptr<Surface> RememberingGraphics::decodePicture(PictureKind kind, const std::string& path,
                                                            const Bytes& bytes) {
  if (!remember) return pixels_.decodePicture(kind, path, bytes);
  Remembered& r = TheRemembered();
  std::lock_guard lock(r.mutex);
  const auto key = std::make_pair(static_cast<int>(kind), bytes);
  if (auto it = r.pictures.find(key); it != r.pictures.end()) {
    return std::make_unique<PixelSurface>(it->second);
  }
  std::unique_ptr<Surface> decoded = pixels_.decodePicture(kind, path, bytes);
  if (decoded) r.pictures.emplace(key, OwnSurface<PixelSurface>(*decoded));
  return decoded;
}

HeadlessPlatform::HeadlessPlatform(Options options)
    : options_(std::move(options)),
      lookup_({options_.root, options_.installDirs, options_.userSettingsDir}, '/'),
      now_(options_.startTick),
      keyOrigin_(options_.startTick),
      platform_{*this, *this, graphics_, *this, *this, *this, PortableTextServices(), *this} {
  graphics_.remember = options_.rememberFiles;
}

// --- scripting -------------------------------------------------------------

void HeadlessPlatform::holdKey(int vk, std::uint32_t from, std::uint32_t to) {
  // Kept in order of `from`, so that a look-up stops at the first key not yet pressed.
  auto at = std::upper_bound(keyScript_.begin(), keyScript_.end(), from,
                             [](std::uint32_t f, const HeldKey& k) { return f < k.from; });
  keyScript_.insert(at, {vk, from, to});
  scriptedValid_ = false;
  firstLive_ = 0;
}

void HeadlessPlatform::schedule(Tick at, EventKind kind, std::function<void()> probe) {
  events_queue_.push_back({at, kind, nextOrder_++, std::move(probe)});
}

void HeadlessPlatform::paintAt(Tick t) { schedule(t, EventKind::Paint); }
void HeadlessPlatform::closeAt(Tick t) { schedule(t, EventKind::Close); }
void HeadlessPlatform::stopAt(Tick t) { schedule(t, EventKind::Stop); }
void HeadlessPlatform::probeAt(Tick t, std::function<void()> probe) {
  schedule(t, EventKind::Probe, std::move(probe));
}

void HeadlessPlatform::replaceFile(const std::string& programPath, std::optional<Bytes> content) {
  replaced_[programPath] = std::move(content);
}

std::optional<int> HeadlessPlatform::run(const std::function<void()>& body) {
  try {
    body();
  } catch (const HeadlessExit& e) {
    return e.code;
  } catch (const HeadlessStop&) {
    return std::nullopt;
  }
  return std::nullopt;
}

// --- clock -----------------------------------------------------------------

void HeadlessPlatform::sleep(std::uint32_t ms) {
  std::uint32_t left = ms;
  for (;;) {
    // The earliest event due within the sleep; the tick count may wrap meanwhile.
    auto due = events_queue_.end();
    for (auto it = events_queue_.begin(); it != events_queue_.end(); ++it) {
      std::uint32_t d = it->at - now_;
      if (d > left) continue;
      if (due == events_queue_.end() || d < due->at - now_ ||
          (d == due->at - now_ && it->order < due->order)) {
        due = it;
      }
    }
    if (due == events_queue_.end()) break;
    std::uint32_t d = due->at - now_;
    now_ += d;
    left -= d;
    Event e = std::move(*due);
    events_queue_.erase(due);
    deliver(e);
  }
  now_ += left;
  if (afterEverySleep) afterEverySleep();
}

void HeadlessPlatform::deliver(const Event& e) {
  switch (e.kind) {
    case EventKind::Probe:
      e.probe();
      break;
    case EventKind::Stop:
      throw HeadlessStop{};
    case EventKind::Paint:
      if (events_) events_->onPaint();
      break;
    case EventKind::Close:
      if (events_) {
        events_->onDestroy();
        events_ = nullptr;
        exit(0);  // the window thread's loop has ended
      }
      break;
  }
}

// --- keys ------------------------------------------------------------------

bool HeadlessPlatform::isKeyDown(int vk) {
  if (heldNow_[vk & 0xFF]) return true;
  refreshScriptedKeys();
  return scripted_[vk & 0xFF];
}

bool HeadlessPlatform::anyKeyDown() {
  if (heldNowCount_ > 0) return true;
  refreshScriptedKeys();
  return scriptedAny_;
}

// The game reads many keys at one tick: work out the script's keys once per tick.
void HeadlessPlatform::refreshScriptedKeys() {
  if (scriptedValid_ && scriptedAt_ == now_) return;
  scripted_.fill(false);
  scriptedAny_ = false;
  const std::uint32_t t = now_ - keyOrigin_;
  // Time mostly runs forward: the keys released before t are skipped from
  // then on, until it runs back.
  if (scriptedValid_ && t < scriptedT_) firstLive_ = 0;
  while (firstLive_ < keyScript_.size() && keyScript_[firstLive_].to <= t) ++firstLive_;
  for (std::size_t i = firstLive_; i < keyScript_.size() && keyScript_[i].from <= t; ++i) {
    if (t < keyScript_[i].to) scripted_[keyScript_[i].vk & 0xFF] = scriptedAny_ = true;
  }
  scriptedAt_ = now_;
  scriptedT_ = t;
  scriptedValid_ = true;
}

// --- window ----------------------------------------------------------------

void HeadlessPlatform::startWindowThread(WindowEvents& events, const char* title) {
  window_ = PixelSurface(options_.screen.w, options_.screen.h);
  title_ = title;
  events_ = &events;
  events.onCreate();
  schedule(now_ + options_.firstPaintDelay, EventKind::Paint);
}

bool HeadlessPlatform::blitToWindow(const Surface& src, Rect from, int dx, int dy) {
  return CopyPixels(OwnSurface<PixelSurface>(src), from, window_, dx, dy);
}

void HeadlessPlatform::present(const Surface& frame, std::mutex& frameLock, Rect r) {
  std::lock_guard hold(frameLock);
  blitToWindow(frame, r, r.x, r.y);
}

void HeadlessPlatform::placeTopLeft(int outerW, int outerH) { outer_ = {outerW, outerH}; }

// --- sound -----------------------------------------------------------------

bool HeadlessPlatform::play(const std::string& programPath) {
  if (!options_.soundDevice) return false;
  std::optional<Bytes> file = readFile(programPath, 1u << 24);
  if (!file) return false;
  wavePlays_.push_back({now_, programPath});
  sleep(options_.waveLength);
  return true;
}

// --- files -----------------------------------------------------------------

std::string HeadlessPlatform::nativePath(const std::string& programPath) {
  return lookup_.nativePath(programPath);
}

std::optional<Bytes> HeadlessPlatform::readFile(const std::string& programPath,
                                                std::size_t limit) {
  if (auto it = replaced_.find(programPath); it != replaced_.end()) {
    if (it->second && it->second->size() > limit) return std::nullopt;
    return it->second;
  }
  const std::string native = nativePath(programPath);
  if (options_.rememberFiles) {
    Remembered& r = TheRemembered();
    std::lock_guard lock(r.mutex);
    const auto key = std::make_pair(native, limit);
    auto it = r.files.find(key);
    if (it == r.files.end()) it = r.files.emplace(key, ReadRegularFile(native, limit)).first;
    return it->second;
  }
  return ReadRegularFile(native, limit);
}

std::unique_ptr<FileReader> HeadlessPlatform::open(const std::string& programPath) {
  if (auto it = replaced_.find(programPath); it != replaced_.end()) {
    if (!it->second) return nullptr;
    return std::make_unique<BytesReader>(*it->second);
  }
  return OpenRegularFile(nativePath(programPath));
}

// --- process ---------------------------------------------------------------

void HeadlessPlatform::exit(int code) { throw HeadlessExit{code}; }

}  // namespace tq::platform
