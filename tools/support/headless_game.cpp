// A whole program on the headless backend, for scenario tests.
#include "support/headless_game.h"

namespace tq::test {

std::string GameDir() { return TQ_GAME_DIR; }

const ScreenReader& Reader() {
  static const ScreenReader reader(GameDir());
  return reader;
}

platform::HeadlessPlatform::Options HeadlessGame::Defaults() {
  platform::HeadlessPlatform::Options o;
  o.root = GameDir();
  return o;
}

HeadlessGame::HeadlessGame(platform::HeadlessPlatform::Options options)
    : hp(std::move(options)),
      program(std::make_unique<Program>(hp.platform())),
      internals(*program),
      log(hp.platform().clock) {
  hp.replaceFile("TQ316_ini.txt", std::nullopt);  // the defaults: small window, sound off
  program->setObserver(&log);
}

std::optional<int> HeadlessGame::runUntil(platform::Tick t) {
  hp.stopAt(t);
  return hp.run([&] { program->run(); });
}

std::array<std::string, 4> HeadlessGame::rows() {
  std::array<std::string, 4> result;
  program->withBackBuffer([&](platform::Surface* s) {
    if (s) result = Reader().rows(static_cast<const platform::PixelSurface&>(*s));
  });
  return result;
}

}  // namespace tq::test
