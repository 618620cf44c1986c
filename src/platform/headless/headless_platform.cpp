// The headless backend: a whole platform in memory, on a virtual clock.
#include "platform/headless/headless_platform.h"

#include "platform/portable_text.h"

namespace tq::platform {

// Members are built in the order the header declares them: clock_ must stay first and posixFiles_
// before files_, since later parts keep references to them. clock_ serves platform_ twice, as
// Clock and as Process.
HeadlessPlatform::HeadlessPlatform(Options options)
    : clock_(options.startTick),
      keys_(clock_, options.startTick),
      window_(clock_, options.screen, options.firstPaintDelay),
      posixFiles_({options.root, options.installDirs, options.userSettingsDir}),
      files_(posixFiles_),
      wave_(clock_, files_, options.waveLength, options.soundDevice),
      link_(clock_),
      platform_{clock_, keys_, graphics_, window_, wave_, files_, PortableTextServices(), clock_, link_} {}

std::optional<int> HeadlessPlatform::run(const std::function<void()>& body) {
  try {
    body();
  } catch (const HeadlessExit& e) {
    return e.code;
  } catch (const HeadlessStop&) {
    return std::nullopt;
  }
  // A body that returns normally gives nullopt too, just like a stop.
  return std::nullopt;
}

}  // namespace tq::platform
