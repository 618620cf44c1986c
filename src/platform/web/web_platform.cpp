/* The platform of the browser backend, as the page's game links it.
 *
 * Implements: ThePlatform(), one Platform made of the browser backend's parts,
 *   the POSIX files over emscripten's in-memory file system (which the page
 *   fills before the program starts; the data file's files read straight,
 *   PageFiles) and the memory pixel surfaces as its
 *   Graphics (the same decoders as on Linux, so every backend shows the same
 *   pixels), with only the decoders of the kinds of picture the page holds.
 *   The friend game's link is the page's WebSocket (WebLink).
 * Limitations: text collation is the portable one. The parts are made once and
 *   never destroyed.
 * Dependencies: emscripten (through the parts), the pixels library, the
 *   platform layer's portable text services.
 */
#include "platform/pixels/pixel_graphics.h"
#include "platform/portable_text.h"
#include "platform/posix/posix_files.h"
#include "platform/web/page_files.h"
#include "platform/web/web_clock.h"
#include "platform/web/web_js.h"
#include "platform/web/web_keys.h"
#include "platform/web/web_link.h"
#include "platform/web/web_platform.h"
#include "platform/web/web_process.h"
#include "platform/web/web_wave.h"
#include "platform/web/web_window.h"

namespace tq::platform {

namespace {

WebKeyState* theKeys = nullptr;

// The decoders of the kinds the page's own pictures are (the build looks).
PictureDecoders PageDecoders() {
  PictureDecoders decoders;
#ifdef TQ_WEB_DECODES_BMP
  decoders.bmp = DecodeBmpKeepingIndices;
#endif
#ifdef TQ_WEB_DECODES_GIF
  decoders.gif = AsPicture<DecodeGif>;
#endif
#ifdef TQ_WEB_DECODES_JPEG
  decoders.jpeg = AsPicture<DecodeJpeg>;
#endif
  return decoders;
}

}  // namespace

Platform& ThePlatform() {
  static Platform& platform = []() -> Platform& {
    auto* keys = theKeys = new WebKeyState;
    auto* process = new WebProcess;
    auto* time = new PausedClock;
    auto* window = new WebWindowSystem(*keys, *time, *process);
    // The page's file system holds the game's folder as the working directory.
    auto* files = new PageFiles(*new PosixFiles(GameFolders{}));
    return *new Platform{*new WebClock(*window, *time, static_cast<std::uint32_t>(tq_web_tick_start())), *keys,
                         *new PixelGraphics(PageDecoders()), *window,
                         *new WebWavePlayer(*files, *window), *files,
                         PortableTextServices(),  *process, *new WebLink(*window, *time)};
  }();
  return platform;
}

WebKeyState& TheWebKeys() {
  ThePlatform();
  return *theKeys;
}

}  // namespace tq::platform
