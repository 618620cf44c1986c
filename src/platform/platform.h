// The platform layer: every service of the operating system that the game uses.
//
// The game, the LCD, the images and the host's window policy are written against
// these interfaces only. Each executable links exactly one backend (headless, sdl,
// win32, web; template is the stubs a new one starts from; all listed in
// TQ_BACKENDS, cmake/architecture.cmake), which fills these interfaces. This
// header and portable_text.h are the whole layer the core may include: the
// arrow check knows the layer by that list of files (TQ_FILES_platform), and
// the out-of-memory ending beside them is not part of it.
// No backend header is included by the core, and this header includes no OS header.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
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
  // `path` is the native path of the file, `bytes` its whole content, which
  // the surface may keep as its own memory rather than copy.
  enum class PictureKind { None = 0, Bmp = 1, Jpeg = 2, Gif = 3 };
  virtual std::unique_ptr<Surface> decodePicture(PictureKind kind, const std::string& path, Bytes bytes) = 0;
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
  virtual void onDestroy() = 0;  // the window is going; after this the loop ends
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
  // From onCreate, where window events are delivered: the picture that the
  // paints will put on the window from now on (the host's), for a backend
  // that can get its memory ready before the first paints and draws reach
  // it. It must neither read nor write the pixels (the host's paints do,
  // under the host's lock). Others ignore it.
  virtual void willPaintFrom(const Surface& picture) { (void)picture; }
  // The part of that picture that the window can show now, from its top-left
  // corner: the host may leave what a draw puts beyond it out of the picture
  // until a paint, a capture or a draw reaches there. Asked where window
  // events are delivered; a backend that cannot tell there or then, and by
  // default, says all of it.
  virtual Rect shownArea() { return {0, 0, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()}; }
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
  // The files the program is about to read with readFile (up to `limit` bytes
  // each), in the order it will ask for them. A backend may read their bytes
  // ahead, on a thread of its own, while the program waits for its window;
  // readFile still gives what each file holds when it is asked for (one that
  // changed since it was read ahead is read again), and nothing is said about
  // them before then. Others ignore it.
  virtual void readAhead(const std::vector<std::string>& programPaths, std::size_t limit) {
    (void)programPaths;
    (void)limit;
  }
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

// --- The friend game's link to its room server -----------------------------
//
// A frame the server sends, read into plain numbers and short texts, so that
// the core needs no network header and no JSON library: native backends read
// the JSON with platform/kit/server_frames (one exact reader, fuzzed), a
// browser backend fills the same struct from the JSON its page has parsed.
// docs/FRIEND.md says what each member means; everything is as the receiver
// sees it ("you" the receiver, "opp" the friend). A reader hands on only a
// frame whose every member is present, of its type and in its range.

enum class FriendPhase { Wait, Intro, Count, Play, Result, Over };
// `ev`: what made a state.
enum class FriendCause { None, Join, Deal, Count, TurnUp, Play, Away, Back, Resume, End, Again };
enum class FriendRefusal { Wrong, Locked, Stale, Phase };
enum class FriendBye { Shutdown, Ended, WalkOver, Timeout };

// A card is 2 x rank + suit (rank 1 to 13, suit 0 or 1), 0 an emptied slot
// or a closed pile.
struct FriendState {
  int ver = 0;
  FriendPhase phase = FriendPhase::Wait;
  int deal = 0;
  std::array<int, 4> you{};
  std::array<int, 4> opp{};
  std::array<std::array<int, 2>, 2> piles{};  // [left, right], each [card, owner 0 you / 1 the friend]
  std::array<int, 2> decks{};                 // cards left: [yours, the friend's]
  int count = 0;                              // 3, 2 or 1 in a countdown
  int friendHere = 0;                         // `friend`: 0 none yet, 1 here, 2 away
  int grace = 0;                              // whole seconds of grace while the friend is away
  int lock = 0;                               // ms left of your wrong-key lock
  int winner = -1;                            // 0 you, 1 the friend, 2 a draw; -1 none
  int score = 0;
  std::array<int, 2> totals{};
  std::array<int, 2> again{};
  FriendCause ev = FriendCause::None;
  int by = -1;    // for a play: 0 you, 1 the friend
  int slot = -1;  // for a play: the slot it came from
  int pile = -1;  // for a play: 0 left, 1 right
  int seq = -1;   // for your own play: its seq
};

// A room's code: a node letter A to Z, then kRoomCodeRandom characters of
// kRoomCodeAlphabet; the server writes it in capitals.
inline constexpr char kRoomCodeAlphabet[] = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
inline constexpr int kRoomCodeRandom = 10;

struct ServerFrame {
  enum class Type { Room, State, Refused, Pong, Bye };
  Type type = Type::State;
  FriendState state;        // State
  std::string code;         // Room: the room's code, in capitals
  int seat = 0;             // Room
  std::string token;        // Room: 32 hex digits
  int seq = 0;              // Refused, Pong
  FriendRefusal why = FriendRefusal::Wrong;  // Refused
  FriendBye bye = FriendBye::Ended;          // Bye
};

// The close codes a link reports besides the server's own (1000, 1001,
// 4000-4999) and an HTTP status that refused the upgrade (100 to 999, where
// the backend can see it; a browser reports kLinkLost instead).
inline constexpr int kLinkNotAvailable = 0;  // this backend, or this build, has no such link
// Nothing listens at the server's address: its machine refused the
// connection, so the server is not running there (and neither are its rooms).
// A browser cannot tell this from kLinkLost.
inline constexpr int kLinkRefused = 1;
inline constexpr int kLinkBadFrame = 1002;   // the server sent what is not a frame of protocol v1
inline constexpr int kLinkLost = 1006;       // no close frame: the connection broke, or was never made
// wss:// only: the server's certificate is not one the system (or the user)
// trusts, or is not for the server's name.
inline constexpr int kLinkUntrusted = 1015;

struct LinkEvent {
  enum class Type { Opened, Frame, Closed };
  Type type = Type::Closed;
  ServerFrame frame;  // Frame
  int code = 0;       // Closed: a close code as above
};

// One WebSocket connection at a time to the friend game's server, used from
// the game thread. Its events wait in order until the game thread takes them
// with next(): Opened once the connection is up, a Frame for each text frame
// of the server, and Closed last (after it, nothing more of that connection).
class Link {
 public:
  virtual ~Link() = default;
  // Connects to `url` (ws://host:port/path, or wss:// where speaksTls()); a
  // connection still open is closed first and its events are dropped.
  // Failing, it reports Closed.
  virtual void open(const std::string& url) = 0;
  // Whether open() takes wss:// addresses (TLS, the server's certificate
  // checked); a link that does not reports Closed(kLinkNotAvailable) for them.
  virtual bool speaksTls() const { return false; }
  // Whether the link itself opens a connection lost mid-match again and takes
  // the seat back with its token (the page's does: it knows when the page is
  // shown again), reporting Closed only once it gives up; the friend game then
  // leaves the retrying to it.
  virtual bool takesSeatBackItself() const { return false; }
  // Sends one text frame; ignored unless the connection is open.
  virtual void send(const std::string& text) = 0;
  // Closes the connection (1000) and drops its events; no Closed follows.
  virtual void close() = 0;
  // The next event, or nothing when none is waiting.
  virtual std::optional<LinkEvent> next() = 0;
  // Pauses the game thread like Clock::sleep(ms), but returns as soon as an
  // event is waiting (at once when one already is).
  virtual void wait(std::uint32_t ms) = 0;
};

// The link of a platform that has none: every open reports
// Closed(kLinkNotAvailable) at once (and says so on stderr), and a wait
// returns at once.
Link& NoLink();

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
  Link& link = NoLink();  // the friend game's; only the game against a friend uses it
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
