// web_bench: the browser backend's own timing, run in a page: the 5 ms poll
// (sleep(5) then readKey) and one glyph drawn and shown (BackBuffer, then the
// canvas; the mean of ten in a row), each as "figure" lines (bench/desktop/figures.h) on the page's output.
#include <emscripten.h>

#include <vector>

#include "desktop/figures.h"
#include "host/host_window.h"
#include "image/image_object.h"
#include "input/keyboard.h"
#include "lcd/lcd_geometry.h"

int main() {
  using tq::platform::Platform;
  Platform& p = tq::platform::ThePlatform();
  tq::HostWindow host(p);
  p.window.startWindowThread(host, "TQ-316 SPEED");
  do {
    p.clock.sleep(20);
  } while (host.WindowReady.load() == 0);
  p.window.placeTopLeft(890, 359);

  tq::Keyboard keyboard(p.keys);
  keyboard.fillKeyMap();
  std::vector<double> polls;
  for (int i = 0; i < 1000; ++i) {
    const double t = emscripten_get_now();
    p.clock.sleep(5);
    keyboard.readKey();
    polls.push_back(emscripten_get_now() - t);
  }
  tq::bench::PrintFigure("web_poll_5ms", polls, "ms");

  tq::ImageObject glyph(p, host);
  if (glyph.load("res\\chr\\c065.g_") == 0) {
    std::printf("error no glyph picture\n");
    return 1;
  }
  glyph.bindToWindow();
  // The clock steps by microseconds at best, so draws are timed ten in a row
  // (half a row of the LCD), and the page gets its turn between those.
  std::vector<double> draws;
  for (int batch = 0; batch < 200; ++batch) {
    const double t = emscripten_get_now();
    for (int i = 0; i < 10; ++i) {
      const int cell = batch * 10 + i;
      glyph.draw(tq::lcd::CellX(cell % tq::lcd::kColumns),
                 tq::lcd::CellY((cell / tq::lcd::kColumns) % tq::lcd::kRows));
    }
    draws.push_back((emscripten_get_now() - t) * 1000 / 10);
    p.clock.sleep(1);
  }
  tq::bench::PrintFigure("web_glyph_draw", draws, "us");
  std::printf("done\n");
  std::fflush(stdout);
  return 0;
}
