// Start-up and the title screen on the virtual clock.
#include <gtest/gtest.h>

#include "support/headless_game.h"

namespace tq::test {
namespace {

const std::string kTitleRow = std::string(6, ' ') + "\xE9" "Speed" "\xE8" + std::string(7, ' ');
const std::string kBlank(20, ' ');

TEST(StartUp, WaitsForTheFirstPaintInTwentyMillisecondSteps) {
  auto options = HeadlessGame::Defaults();
  options.startTick = 1000;
  options.firstPaintDelay = 50;
  HeadlessGame game(options);
  game.runUntil(1000 + 100);
  // Polls at 1020, 1040 and 1060; the paint came at 1050.
  ASSERT_FALSE(game.log.ticks("seed").empty());
  EXPECT_EQ(game.log.ticks("seed").front(), 1060u);
  EXPECT_EQ(game.hp.title(), "TQ-316 SPEED");
  EXPECT_TRUE(game.hp.fixedFrame());
  EXPECT_TRUE(game.hp.smallIconSet());
  EXPECT_EQ(game.hp.outerSize().w, 890);  // no settings file: the small window
  EXPECT_EQ(game.internals.beeper().SoundOn, 0);
  EXPECT_EQ(game.internals.random().RandomSeed, 1060u);  // seeded from the tick count
}

TEST(TitleScreen, ShowsSpeedBetweenTheSuitsAndBeepsTwice) {
  HeadlessGame game;
  game.runUntil(200);
  EXPECT_EQ(game.rows(), (std::array<std::string, 4>{kBlank, kTitleRow, kBlank, kBlank}));
  // Sound off: each beep is a 120 ms pause, tone 0 then tone 1.
  std::vector<LoggedEvent> beeps;
  for (const auto& e : game.log.events) {
    if (e.what == "beep") beeps.push_back(e);
  }
  ASSERT_EQ(beeps.size(), 2u);
  EXPECT_EQ(beeps[0].tick, 20u);
  EXPECT_EQ(beeps[0].a, 0);
  EXPECT_EQ(beeps[1].tick, 140u);
  EXPECT_EQ(beeps[1].a, 1);
  EXPECT_EQ(game.internals.screen().row(), 2);
  EXPECT_EQ(game.internals.screen().column(), 0);
}

TEST(TitleScreen, EndsByItselfAfterFiveHundredPolls) {
  HeadlessGame game;
  game.runUntil(6000);
  // Clears: start-up's, the title's at 20, then the level screen after
  // 2 beeps (240 ms) and 500 polls of 10 ms.
  EXPECT_EQ(game.log.ticks("clear"), (std::vector<platform::Tick>{20, 20, 20 + 240 + 5000}));
  EXPECT_EQ(game.internals.state().Level, 1);
}

TEST(TitleScreen, AHeldKeyEndsItAtTheNextPoll) {
  HeadlessGame game;
  game.hp.holdKey('Q', 1000, 1003);  // polls at 260 + 10k; 1000 is one of them
  game.runUntil(2000);
  EXPECT_EQ(game.log.ticks("clear").back(), 1000u);
  // A key released between two polls is never seen.
  HeadlessGame missed;
  missed.hp.holdKey('Q', 1001, 1009);
  missed.runUntil(2000);
  EXPECT_EQ(missed.log.ticks("clear").size(), 2u);
}

TEST(Process, ClosingTheWindowEndsWithExitCodeZeroAnywhere) {
  for (platform::Tick at : {100u, 3000u, 9000u, 30000u}) {
    SCOPED_TRACE(at);
    HeadlessGame game;
    game.hp.closeAt(at);
    std::optional<int> code = game.runUntil(at + 1000);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0);
    EXPECT_EQ(game.hp.now(), at);
    // The BackBuffer is gone with the window.
    game.internals.host().withBackBuffer([](platform::Surface* s) { EXPECT_EQ(s, nullptr); });
  }
}

TEST(Process, EveryDrawReachesTheWindowAtOnce) {
  HeadlessGame game;
  game.runUntil(200);
  const auto& window = game.hp.windowPixels();
  // Every draw reached the window at once: the window shows the title too.
  EXPECT_EQ(Reader().row(window, 1), kTitleRow);
}

}  // namespace
}  // namespace tq::test

namespace tq::test {
namespace {

TEST(Beeps, WithSoundOnTheWaveFilesPlayToTheirEndOrThePauseStandsIn) {
  struct Case {
    bool device;
    std::uint32_t length;
    platform::Tick secondBeep;
  };
  for (const Case& c : {Case{true, 90, 20 + 90}, Case{false, 90, 20 + 120}}) {
    auto options = HeadlessGame::Defaults();
    options.waveLength = c.length;
    options.soundDevice = c.device;
    HeadlessGame game(options);
    game.hp.replaceFile("TQ316_ini.txt", platform::Bytes{'0', ',', '1'});
    game.runUntil(1000);
    EXPECT_EQ(game.internals.beeper().SoundOn, 1);
    ASSERT_GE(game.log.ticks("beep").size(), 2u);
    EXPECT_EQ(game.log.ticks("beep")[1], c.secondBeep);
    if (c.device) {
      ASSERT_EQ(game.hp.wavePlays().size(), 2u);
      EXPECT_EQ(game.hp.wavePlays()[0].path, "res\\sound\\beep0.wav");
      EXPECT_EQ(game.hp.wavePlays()[1].path, "res\\sound\\beep1.wav");
      EXPECT_EQ(game.hp.wavePlays()[1].tick, 20u + 90);
    } else {
      EXPECT_TRUE(game.hp.wavePlays().empty());
    }
  }
  // A missing wave file: the pause stands in too.
  HeadlessGame missing;
  missing.hp.replaceFile("TQ316_ini.txt", platform::Bytes{'0', ',', '1'});
  missing.hp.replaceFile("res\\sound\\beep0.wav", std::nullopt);
  missing.runUntil(1000);
  EXPECT_EQ(missing.log.ticks("beep")[1], 20u + 120);
  EXPECT_EQ(missing.hp.wavePlays().size(), 1u);  // beep1 still plays
}

}  // namespace
}  // namespace tq::test
