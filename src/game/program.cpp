// The whole program in one object: start-up, the title screen and the game loop.
#include "game/program.h"

#include "host/window_setup.h"
#include "lcd/image_roles.h"
#include "lcd/screen_images.h"
#include "runtime/text_services.h"

namespace tq {

Program::Program(platform::Platform& platform)
    : p(platform), host(platform), screen(images), keyboard(platform.keys), beeper(platform), timer(platform.clock) {
  // The string operations compare and upper-case text the platform's way.
  InstallTextServices(platform.text);
}

void Program::setObserver(GameObserver* observer) {
  observer_ = observer;
  screen.setEvents(observer);
  beeper.setEvents(observer);
}

void Program::run() {
  StartUp();
  if (opening_) opening_(Parts{p, screen, keyboard, beeper});
  for (;;) {
    TitleScreen();
    while (EndDeal(StartDeal())) {
    }
  }
}

void Program::StartUp() {
  host.WindowReady.store(0);
  p.window.expectOuterSize([&files = p.files] { return ExpectedOuterSize(files); });
  p.window.allowFallbackOuterSize(kSmallWindow);
  p.window.startWindowThread(host, "VODUD UREVAV");
  // The pictures are known from the start: their bytes may be read while the
  // window starts. They are still decoded and drawn when the set-up comes to them.
  p.files.readAhead(ScreenImagePaths(), ImageObject::kMaxFileBytes);
  // Each step ends after 20 ms, or sooner where the window thread's paint can
  // cut it short.
  do {
    p.clock.sleepUnlessSet(20, host.WindowReady);
  } while (host.WindowReady.load() == 0);

  images.clear();
  images.reserve(kImageCount);
  for (int i = 0; i < kImageCount; ++i) {
    images.emplace_back(p, host);
    if (i == kScrollBuffer || i == kBlankRow) images.back().bindToWindow();
  }

  Settings settings = SetUpWindow(p, "TQ-316 SPEED");
  beeper.SoundOn = settings.SoundOn;
  loadScreenImages(images, screen);
  keyboard.fillKeyMap();
  g.RankLetters.clear();
  g.PlayerSuits.clear();
  g.ComputerSuits.clear();
  random.SeedFromClock(p.clock.tickCount());
  if (seedOverride_) random.RandomSeed = *seedOverride_;
  if (observer_) observer_->onSeedFromClock();
}

void Program::TitleScreen() {
  screen.clear();
  screen.locate(7, 1);
  screen.print("Speed", true);
  screen.locate(6, 1);
  screen.print(CharString(233), true);
  screen.locate(12, 1);
  screen.print(CharString(232), true);
  beep(0);
  beep(1);
  double counter = 0;
  do {
    sleep(10);
    if (!TextEquals(keyboard.readKey(), "")) break;
    counter = counter + 1;
  } while (counter < 500);
  g.Level = 0;
  g.TotalScore = 0;
}

void RunProgram(platform::Platform& p, std::function<void(const Program::Parts&)> opening) {
  // Made once and never destroyed: the process ends wherever the game thread
  // is, and no destructor may run while it still draws.
  auto* program = new Program(p);
  if (opening) program->setOpening(std::move(opening));
  program->run();
}

}  // namespace tq
