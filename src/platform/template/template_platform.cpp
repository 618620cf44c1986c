/* The template backend: where a new platform starts. Copy this folder to
 * src/platform/<name>/; in its CMakeLists.txt, say in which builds it is made
 * (the return() at the top) and rename both the library and the executable:
 * tq_backend(template ...) becomes tq_backend(<name> ...), and
 * tq_game_executable(tq316-speed-template tq_platform_template) becomes
 * tq_game_executable(tq316-speed tq_platform_<name>) for the game of that
 * system's builds (another name where a build already makes a tq316-speed,
 * or the two executables clash). Add <name> to TQ_BACKENDS
 * (cmake/architecture.cmake) and replace each stub below by the system's own
 * service. Every stub says "not available here" on stderr and ends the
 * process, so a port that runs shows at once what it still lacks.
 *
 * What a platform must provide (platform/platform.h says exactly how each behaves):
 *   1. Clock: a millisecond tick count that wraps at 32 bits; sleep of the
 *      calling thread (sleepUnlessSet, if other threads can cut a wait short).
 *   2. KeyState: the keys held now, by Windows virtual-key code and physical
 *      position (platform/kit/physical_keys.h maps the usual key codes).
 *   3. Graphics: surfaces in the window's pixel format, black fill, clipped
 *      copies, and decoding of BMP, JPEG and GIF (platform/pixels has memory
 *      surfaces and our own decoders).
 *   4. WindowSystem: one window and where its events are delivered (a window
 *      thread, or the caller's); onPaint(rect) through blitToWindow; repaintNow;
 *      title, 16 x 16 icon, fixed frame, placement by outer size as on Windows.
 *   5. WavePlayer: a wave file played to its end, false when there is no sound.
 *   6. Files: the program's paths ("res\chr\c065.g_") made native, regular files
 *      only (platform/posix has them for POSIX systems, over platform/kit's FileLookup).
 *   7. TextServices: collation and case (PortableTextServices() when the system has none).
 *   8. Process: exit with a code from any thread, at once.
 *   9. Link: the friend game's one WebSocket connection (open, send, close,
 *      events taken on the game thread, a wait that ends when one comes);
 *      platform/kit/beast_link is one over Boost.Beast with a thread of its
 *      own, reading the server's frames with platform/kit/server_frames.
 *  10. ThePlatform(), all of them together; TheHelpPlaces() and
 *      ShowCommandLineText() for --help and --version (platform/posix has the
 *      POSIX ones).
 * Limitations: nothing works; it exists to be copied, and is compiled and
 *   linked with the game in every native build so that it keeps up with the contract.
 * Dependencies: the C++ standard library.
 */
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"

namespace tq::platform {
namespace {

[[noreturn]] void NotAvailable(const char* what) {
  std::fprintf(stderr, "TQ-316 SPEED: %s is not available here (the template backend)\n", what);
  std::_Exit(70);  // at once: whatever called it cannot go on
}

class TemplateClock final : public Clock {
 public:
  Tick tickCount() override { NotAvailable("Clock::tickCount"); }
  void sleep(std::uint32_t) override { NotAvailable("Clock::sleep"); }
};

class TemplateKeys final : public KeyState {
 public:
  bool isKeyDown(int) override { NotAvailable("KeyState::isKeyDown"); }
};

class TemplateGraphics final : public Graphics {
 public:
  std::unique_ptr<Surface> createSurface(int, int) override { NotAvailable("Graphics::createSurface"); }
  void fillBlack(Surface&) override { NotAvailable("Graphics::fillBlack"); }
  bool copy(const Surface&, Rect, Surface&, int, int) override { NotAvailable("Graphics::copy"); }
  std::unique_ptr<Surface> decodePicture(PictureKind, const std::string&, Bytes) override {
    NotAvailable("Graphics::decodePicture");
  }
};

class TemplateWindow final : public WindowSystem {
 public:
  void startWindowThread(WindowEvents&, const char*) override { NotAvailable("WindowSystem::startWindowThread"); }
  Size screenSize() override { NotAvailable("WindowSystem::screenSize"); }
  bool blitToWindow(const Surface&, Rect, int, int) override { NotAvailable("WindowSystem::blitToWindow"); }
  void repaintNow(Rect) override { NotAvailable("WindowSystem::repaintNow"); }
  void setTitle(const char*) override { NotAvailable("WindowSystem::setTitle"); }
  void setSmallIcon() override { NotAvailable("WindowSystem::setSmallIcon"); }
  void setFixedFrame() override { NotAvailable("WindowSystem::setFixedFrame"); }
  void placeTopLeft(int, int) override { NotAvailable("WindowSystem::placeTopLeft"); }
};

class TemplateWave final : public WavePlayer {
 public:
  bool play(const std::string&) override { NotAvailable("WavePlayer::play"); }
};

class TemplateFiles final : public Files {
 public:
  std::optional<Bytes> readFile(const std::string&, std::size_t) override { NotAvailable("Files::readFile"); }
  std::unique_ptr<FileReader> open(const std::string&) override { NotAvailable("Files::open"); }
  std::string nativePath(const std::string&) override { NotAvailable("Files::nativePath"); }
};

class TemplateText final : public TextServices {
 public:
  int compare(const std::uint8_t*, std::size_t, const std::uint8_t*, std::size_t) override {
    NotAvailable("TextServices::compare");
  }
  void toUpper(std::uint8_t*, std::size_t) override { NotAvailable("TextServices::toUpper"); }
};

class TemplateProcess final : public Process {
 public:
  [[noreturn]] void exit(int) override { NotAvailable("Process::exit"); }
};

class TemplateLink final : public Link {
 public:
  void open(const std::string&) override { NotAvailable("Link::open"); }
  void send(const std::string&) override { NotAvailable("Link::send"); }
  void close() override { NotAvailable("Link::close"); }
  std::optional<LinkEvent> next() override { NotAvailable("Link::next"); }
  void wait(std::uint32_t) override { NotAvailable("Link::wait"); }
};

}  // namespace

Platform& ThePlatform() {
  // Made once and never destroyed, as the process may end on any thread.
  static Platform& platform = *new Platform{*new TemplateClock,  *new TemplateKeys, *new TemplateGraphics,
                                            *new TemplateWindow, *new TemplateWave, *new TemplateFiles,
                                            *new TemplateText,   *new TemplateProcess, *new TemplateLink};
  return platform;
}

const HelpPlaces& TheHelpPlaces() { NotAvailable("TheHelpPlaces"); }

void ShowCommandLineText(const char*) { NotAvailable("ShowCommandLineText"); }

}  // namespace tq::platform
