// The platform layer: every service of the operating system that the game uses.
//
// The game, the LCD, the images and the host's window policy are written against
// these interfaces only. Each executable links exactly one backend (headless, sdl,
// win32, web; template is the stubs a new one starts from; all listed in
// TQ_BACKENDS, cmake/architecture.cmake), which fills these interfaces. This
// header and portable_text.h are the whole layer the core may include.
// No backend header is included by the core, and this header includes no OS header.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tq::platform {

using Tick = std::uint32_t;  // milliseconds; wraps after about 49.7 days
using Bytes = std::vector<std::uint8_t>;

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct Size {
  int w = 0, h = 0;
};

// The millisecond clock of the game thread.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual Tick tickCount() = 0;        // time since some start, 32 bits, wrapping
  virtual void sleep(std::uint32_t ms) = 0;  // pause the calling thread
  // Pauses like sleep(ms), except that a backend whose other threads set
  // `word` may return as soon as it is non-zero. A clock of its own time (the
  // headless one) sleeps the whole ms, so that every run is the same.
  virtual void sleepUnlessSet(std::uint32_t ms, const std::atomic<std::uint32_t>& word) {
    (void)word;
    sleep(ms);
  }
};

// The keyboard as it is at this moment, by Windows virtual-key code (0..255).
// Backends map their own keys by physical position; SHIFT is 0x10, CAPS LOCK 0x14.
class KeyState {
 public:
  virtual ~KeyState() = default;
  virtual bool isKeyDown(int vk) = 0;
  // False only when the backend knows that no key at all is down, so that a
  // scan of the keys one by one can be skipped; true means "ask each key".
  virtual bool anyKeyDown() { return true; }
};

// A bitmap in the window's own pixel format, owned by whoever created it.
class Surface {
 public:
  virtual ~Surface() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
};

// Pixels and picture files. Usable from any thread; a caller that shares a
// surface between threads serialises its uses itself.
class Graphics {
 public:
  virtual ~Graphics() = default;
  // A new surface compatible with the window; its contents are undefined.
  virtual std::unique_ptr<Surface> createSurface(int w, int h) = 0;
  virtual void fillBlack(Surface& s) = 0;
  // Plain copy of `from` (clipped to both surfaces) to (dx, dy) of `to`.
  virtual bool copy(const Surface& src, Rect from, Surface& to, int dx, int dy) = 0;
  // Decodes a picture file of the given kind into a surface of the picture's own
  // size; null when the file is damaged, unsupported or absurdly large.
  // `path` is the native path of the file, `bytes` its whole content.
  enum class PictureKind { None = 0, Bmp = 1, Jpeg = 2, Gif = 3, Png = 4 };
  virtual std::unique_ptr<Surface> decodePicture(PictureKind kind, const std::string& path,
                                                 const Bytes& bytes) = 0;
};

// What a Windows window with a fixed frame, a caption and a sunken client edge
// spends around its client area. The game gives outer sizes as on Windows;
// backends whose windows are sized by their client area take this off.
inline constexpr Size kWindowsFrameAllowance{10, 29};

// The client area of a window of that outer size, at least one pixel each way.
inline constexpr Size ClientOfOuter(int outerW, int outerH) {
  return {std::max(1, outerW - kWindowsFrameAllowance.w), std::max(1, outerH - kWindowsFrameAllowance.h)};
}

// What the window tells the host, one event at a time. A backend with a
// window thread (sdl, win32) calls these on that thread only. A backend
// without one calls them on the game's own thread: headless inside the
// clock's sleeps (at their virtual ticks), web after each pause of the game
// (a sleep, a sound), and both inside startWindowThread (onCreate) and
// repaintNow (onPaint).
class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  virtual void onCreate() = 0;  // the window exists; its first paint is still to come
  // Put the rectangle r of the picture the host keeps (client pixels, the
  // game's own: a backend that enlarges the window enlarges what it blits) on
  // the window now, through blitToWindow. The whole client area when the
  // system needs the window again; the rectangle of repaintNow for that call.
  virtual void onPaint(Rect r) = 0;
  virtual void onFocusOrKey() = 0;  // focus changes and key messages, consumed
  virtual void onDestroy() = 0;     // the window is going; after this the loop ends
};

// The one top-level window and the thread or event loop that owns it.
class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  // Makes the window with the given title and a plain resizable frame, once
  // the screen size is known, shows it and from then on delivers its events to
  // `events`. When the window has been destroyed (onDestroy delivered) the
  // process ends with exit code 0. A backend with a window thread starts it
  // and returns at once; the others make the window before returning.
  virtual void startWindowThread(WindowEvents& events, const char* title) = 0;
  // Before startWindowThread: how to learn the outer size that the window
  // set-up (placeTopLeft) will ask for, for a backend that would rather make
  // its window at that size than change it moments later. It reads the
  // settings file; a backend calls it at most once, on its window thread,
  // before the window exists. Others ignore it.
  virtual void expectOuterSize(std::function<Size()> expectedOuter) { (void)expectedOuter; }
  // Before startWindowThread: the outer size of the game's small window. A
  // backend may show the window at it instead of the size placeTopLeft asks
  // for, where that does not fit the screen; others ignore it.
  virtual void allowFallbackOuterSize(Size outer) { (void)outer; }
  // Size of the primary screen as read when the window was being made.
  virtual Size screenSize() = 0;
  // Only inside onPaint, where it was delivered: copies pixels of `src` into
  // the client area at (dx, dy), clipped.
  virtual bool blitToWindow(const Surface& src, Rect from, int dx, int dy) = 0;
  // From the game thread: delivers onPaint(r) where window events are
  // delivered (the window thread, or at once on the caller's thread), and
  // returns once it has run. Before the window exists and once onDestroy has
  // been delivered it delivers nothing and returns at once.
  virtual void repaintNow(Rect r) = 0;
  // Window set-up, from the game thread; each is carried out where window
  // events are delivered and returns when it is done.
  virtual void setTitle(const char* title) = 0;
  virtual void setSmallIcon() = 0;                        // the program's 16 x 16 icon
  virtual void setFixedFrame() = 0;                       // no sizing frame, no maximise box
  virtual void placeTopLeft(int outerW, int outerH) = 0;  // at (0,0), outer size as on Windows
};

// Plays a wave file synchronously: returns when the sound has ended. Returns
// false at once when nothing could be played (no file, no device).
class WavePlayer {
 public:
  virtual ~WavePlayer() = default;
  virtual bool play(const std::string& programPath) = 0;
};

// A file of the program opened for reading, read from its start in pieces.
class FileReader {
 public:
  virtual ~FileReader() = default;
  // Up to `n` bytes into `to`: how many were read, 0 at the end of the file
  // (a read that fails counts as the end).
  virtual std::size_t read(std::uint8_t* to, std::size_t n) = 0;
};

// Files of the program, named as the data files name them ("res\chr\c065.g_",
// relative to the working directory); the backend makes them native. Only
// regular files are read: a name that turns out to be anything else (a FIFO,
// a device, a directory, a socket) is treated like a missing file, and is
// found out without waiting on it.
class Files {
 public:
  virtual ~Files() = default;
  // The whole file, or nothing when it does not exist or cannot be opened.
  // Files larger than `limit` bytes are refused like unreadable ones.
  virtual std::optional<Bytes> readFile(const std::string& programPath, std::size_t limit) = 0;
  // The file opened to be read from its start as far as the caller likes, or
  // null when it does not exist or cannot be opened: for files of any size.
  virtual std::unique_ptr<FileReader> open(const std::string& programPath) = 0;
  virtual std::string nativePath(const std::string& programPath) = 0;
};

// Text collation and case as the system's default locale has them.
class TextServices {
 public:
  virtual ~TextServices() = default;
  // <0, 0, >0. Characters without collation weight (code 0) are ignored.
  virtual int compare(const std::uint8_t* a, std::size_t na, const std::uint8_t* b,
                      std::size_t nb) = 0;
  virtual void toUpper(std::uint8_t* s, std::size_t n) = 0;
};

// The process itself.
class Process {
 public:
  virtual ~Process() = default;
  // Ends the whole process with the exit code, from any thread, wherever the
  // other threads are.
  [[noreturn]] virtual void exit(int code) = 0;
};

// Everything together, as one backend provides it.
struct Platform {
  Clock& clock;
  KeyState& keys;
  Graphics& graphics;
  WindowSystem& window;
  WavePlayer& wave;
  Files& files;
  TextServices& text;
  Process& process;
};

// The platform of the backend that this executable links (headless, sdl, win32
// or web; the template backend is where a new one starts).
Platform& ThePlatform();

// What the command line's --help says of this system, and how the command
// line's texts reach the user; the backend provides both beside ThePlatform()
// (the POSIX backends share platform/posix's).
struct HelpPlaces {
  const char* settings;  // the settings file's places after the working directory, and its default
  const char* files;     // where the pictures and beeps come from
};
const HelpPlaces& TheHelpPlaces();
// Shows a text of --help or --version to the user: stdout, or what the system
// has where a program has no console.
void ShowCommandLineText(const char* text);

}  // namespace tq::platform
