// End of a deal: scores, result messages, the level and score screen, levels,
// game over and the way back to the title.
#include <gtest/gtest.h>

#include "support/deal_scenario.h"

namespace tq::test {
namespace {

std::string Codes(std::initializer_list<int> codes) {
  std::string t;
  for (int c : codes) t.push_back(static_cast<char>(c));
  return t;
}
std::string Pad(const std::string& s) { return s + std::string(20 - s.size(), ' '); }

// Runs start-up, sets the state, then the end of a deal and what follows it.
struct EndScenario {
  HeadlessGame game;
  platform::Tick ends = 0;
  std::optional<bool> nextLevel;

  void run(DealEnd how, const std::function<void(GameState&)>& setUp, platform::Tick until) {
    game.hp.stopAt(until);
    game.hp.run([&] {
      game.internals.StartUp();
      game.internals.state().RankLetters = "A23456789TJQK";
      setUp(game.internals.state());
      ends = game.hp.now();
      nextLevel = game.internals.EndDeal(how);
      if (*nextLevel) {
        game.internals.StartDeal();
      } else {
        game.internals.TitleScreen();
      }
    });
  }
  std::vector<platform::Tick> beepsAfterEnd(int tone) const {
    std::vector<platform::Tick> t;
    for (platform::Tick b : game.log.ticks("beep", tone)) {
      if (b >= ends) t.push_back(b);
    }
    return t;
  }
};

void FillSlots(std::array<OpenSlot, 4>& slots, int held) {
  for (int s = 0; s < 4; ++s) {
    slots[s] = s < held ? OpenSlot{3, "3", "\xE8"} : OpenSlot{50, "", ""};
  }
}

TEST(EndDeal, PlayerWinsLevelOneWhileTheComputerHoldsTwelveCards) {
  EndScenario sc;
  sc.run(DealEnd::PlayerWins, [](GameState& g) {
    g.Level = 1;
    g.ComputerDrawIndex = 17;
  }, 100000);
  ASSERT_TRUE(sc.nextLevel.has_value());
  EXPECT_TRUE(*sc.nextLevel);
  EXPECT_EQ(sc.game.internals.state().DealScore, 12);
  EXPECT_EQ(sc.game.internals.state().TotalScore, 12);
  // Five beeps of tone 1, then 1000 ms, then the scores; 5000 ms later level 2.
  auto tone1 = sc.beepsAfterEnd(1);
  ASSERT_GE(tone1.size(), 6u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(tone1[i], sc.ends + 120 * i);
  const platform::Tick scoresShown = sc.ends + 600 + 1000 + 10;
  EXPECT_EQ(tone1[5], scoresShown + 5000);  // StartDeal's beep after its clear
  EXPECT_EQ(sc.game.internals.state().Level, 2);
}

TEST(EndDeal, MessagesAndScoreScreensRead) {
  struct Case {
    const char* name;
    DealEnd how;
    std::function<void(GameState&)> setUp;
    std::string row1, row2;  // the result message
    int tone, beeps;
    std::string score;
  };
  const std::string win = Codes({182, 193}) + " !!";
  const std::vector<Case> cases = {
      {"player wins", DealEnd::PlayerWins,
       [](GameState& g) { g.Level = 1, g.ComputerDrawIndex = 17; },
       " " + Codes({177, 197, 192}) + " " + Codes({201}), "     " + win, 1, 5, "     SCORE  12"},
      {"computer wins", DealEnd::ComputerWins,
       [](GameState& g) { g.Level = 3, g.PlayerDrawIndex = 22; }, " TQ-316" + Codes({201}),
       "     " + win, 0, 5, "     SCORE -7"},
      {"final count, player ahead", DealEnd::FinalCount,
       [](GameState& g) {
         g.Level = 2;
         FillSlots(g.ComputerSlots, 3);
         FillSlots(g.PlayerSlots, 1);
       },
       " " + Codes({177, 197, 192}) + " " + Codes({201}), "     " + win, 1, 5, "     SCORE  2"},
      {"final count, a draw", DealEnd::FinalCount,
       [](GameState& g) {
         g.Level = 1;
         FillSlots(g.ComputerSlots, 2);
         FillSlots(g.PlayerSlots, 2);
       },
       " " + Codes({203, 183, 220, 185}), "", 0, 0, "     SCORE  0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EndScenario sc;
    // Start-up ends at 20; the message stays up for its beeps and 1000 ms,
    // the scores at least until 2500.
    std::array<std::string, 4> message;
    sc.game.hp.probeAt(20 + 700, [&] { message = sc.game.rows(); });
    sc.game.hp.probeAt(2500, [&] { EXPECT_EQ(sc.game.row(2), Pad(c.score)); });
    sc.run(c.how, c.setUp, 2600);
    EXPECT_EQ(message[1].substr(0, c.row1.size()), c.row1) << Printable(message[1]);
    if (!c.row2.empty()) {
      EXPECT_EQ(message[2].substr(0, c.row2.size()), c.row2) << Printable(message[2]);
    } else {
      EXPECT_EQ(message[2], Pad(""));
    }
    std::vector<platform::Tick> expected;
    for (int i = 0; i < c.beeps; ++i) expected.push_back(sc.ends + 120 * i);
    EXPECT_EQ(sc.beepsAfterEnd(c.tone), expected);
    EXPECT_TRUE(sc.beepsAfterEnd(1 - c.tone).empty());
  }
}

TEST(EndDeal, ComputerWinEndsTheGameAndAKeyLeadsBackToTheTitle) {
  EndScenario sc;
  std::array<std::string, 4> over;
  const platform::Tick overShown = 20 + 600 + 1000 + 10;
  sc.game.hp.probeAt(overShown + 500, [&] { over = sc.game.rows(); });
  sc.game.hp.holdKey('X', overShown + 1000, overShown + 1100);
  sc.run(DealEnd::ComputerWins, [](GameState& g) {
    g.Level = 2;
    g.TotalScore = 5;
    g.PlayerDrawIndex = 22;
  }, overShown + 1500);
  EXPECT_EQ(over[0], Pad("    GAME OVER"));
  EXPECT_EQ(over[1], Pad("     LEVEL  2"));
  EXPECT_EQ(over[2], Pad("     SCORE -7"));
  EXPECT_EQ(over[3], Pad("   TOTAL SCORE -2"));
  ASSERT_TRUE(sc.nextLevel.has_value());
  EXPECT_FALSE(*sc.nextLevel);
  // The key ended the wait at the poll at overShown + 1000; the title follows.
  EXPECT_EQ(sc.game.log.ticks("clear").back(), overShown + 1000);
  EXPECT_EQ(sc.game.row(1), std::string(6, ' ') + "\xE9" "Speed" "\xE8" + std::string(7, ' '));
}

TEST(EndDeal, AWinAtLevelFiveEndsTheGame) {
  EndScenario sc;
  sc.run(DealEnd::PlayerWins, [](GameState& g) {
    g.Level = 5;
    g.ComputerDrawIndex = 10;
  }, 20 + 600 + 1000 + 100);
  ASSERT_FALSE(sc.nextLevel.has_value());  // still waiting for the key
  EXPECT_EQ(sc.game.row(0), Pad("    GAME OVER"));
  EXPECT_EQ(sc.game.row(2), Pad("     SCORE  19"));
}

TEST(EndDeal, AHeldKeyKeepsTheMessageUpUntilReleased) {
  EndScenario sc;
  sc.game.hp.holdKey('1', 0, 5000);
  sc.run(DealEnd::PlayerWins, [](GameState& g) {
    g.Level = 1;
    g.ComputerDrawIndex = 17;
  }, 5200);
  // Start-up's clear, then the scores at the first poll without a key: the
  // polls run at 1630 + 10k, and 5000 is the first with the key up.
  EXPECT_EQ(sc.game.log.ticks("clear"), (std::vector<platform::Tick>{20, 5000}));
}

}  // namespace
}  // namespace tq::test
