// A whole program on the headless backend, for scenario tests.
#include "support/headless_game.h"

namespace tq::test {

std::string GameDir() { return TQ_GAME_DIR; }

// Built at the first call and then shared by all games, so the glyph pictures are loaded once per
// process.
const ScreenReader& Reader() {
  static const ScreenReader reader(GameDir());
  return reader;
}

platform::HeadlessPlatform::Options HeadlessGame::Defaults() {
  platform::HeadlessPlatform::Options o;
  o.root = GameDir();
  return o;
}

namespace {

// The initialisers follow Platform's member order; only graphics and files are exchanged for the
// keeping ones.
platform::Platform Keeping(platform::Platform p, platform::Files& files, platform::Graphics& graphics) {
  return {p.clock, p.keys, graphics, p.window, p.wave, files, p.text, p.process, p.link};
}

}  // namespace

// Members are built in the header's order: the backend, the wrappers around it, the platform
// chosen from them, then the program that runs on it. Moving a declaration would hand one part
// another that does not exist yet.
HeadlessGame::HeadlessGame(platform::HeadlessPlatform::Options options, Keep keep)
    : hp(std::move(options)),
      keptFiles_(hp.platform().files),
      keptPictures_(hp.platform().graphics),
      platform_(keep == Keep::FilesAndPictures ? Keeping(hp.platform(), keptFiles_, keptPictures_)
                                               : hp.platform()),
      program(std::make_unique<Program>(platform_)),
      internals(*program),
      log(hp.platform().clock) {
  hp.replaceFile("TQ316_ini.txt", std::nullopt);  // the defaults: small window, sound off
  program->setObserver(&log);
}

// The stop time is set first, since control comes back only when the run is over.
std::optional<int> HeadlessGame::runUntil(platform::Tick t) {
  hp.stopAt(t);
  return hp.run([&] { program->run(); });
}

std::array<std::string, 4> HeadlessGame::rows() {
  std::array<std::string, 4> result;
  // Without a back buffer the four rows stay empty strings. The cast is unchecked and relies on
  // the headless backend drawing on PixelSurface.
  program->withBackBuffer([&](platform::Surface* s) {
    if (s) result = Reader().rows(static_cast<const platform::PixelSurface&>(*s));
  });
  return result;
}

}  // namespace tq::test
