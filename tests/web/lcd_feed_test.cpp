// Tests of the LCD's text for the page: the characters as Unicode, the rows
// handed over only when they changed, the GAME OVER flag, and whole games in
// which every row handed over is what the screen's pixels show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/web/entry/lcd_feed.h"
#include "platform/web/lcd_text.h"
#include "support/headless_game.h"
#include "support/player_bot.h"

namespace tq::web {
namespace {

using platform::LcdText;

TEST(LcdText, EachCodeShowsAsTheCharacterOfItsPicture) {
  struct Case {
    int code;
    char32_t shown;
  };
  // The half-width codes keep their order: 177 is 16 past 161, and U+FF71 is 16 past U+FF61. The
  // suits do not: 232 is U+2660 but 233 is U+2665. Among the codes shown as '?' are the neighbours
  // of the good ranges (31, 127, 160, 224, 231, 236), so a range one too wide fails.
  const Case cases[] = {
      {32, U' '}, {48, U'0'}, {65, U'A'}, {122, U'z'}, {126, U'~'},
      {161, U'\uFF61'}, {177, U'\uFF71'} /* a */, {201, U'\uFF89'} /* no */, {223, U'\uFF9F'},
      {232, U'\u2660'}, {233, U'\u2665'}, {234, U'\u2666'}, {235, U'\u2663'},
      // Codes with pictures of their own but no character for them, and none.
      {0, U'?'}, {31, U'?'}, {127, U'?'}, {160, U'?'}, {224, U'?'}, {231, U'?'}, {236, U'?'}, {255, U'?'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LcdText::CharOfCode(static_cast<std::uint8_t>(c.code)), c.shown) << c.code;
  }
}

TEST(LcdText, RowsAreTwentyCharactersInUtf8AndScrollMovesThemUp) {
  LcdText text;
  EXPECT_EQ(text.row(0), std::string(20, ' '));
  text.put(0, 0, 'A');
  text.put(19, 1, 177);  // half-width a: EF BD B1
  text.put(5, 3, 232);   // spade: E2 99 A0
  // Columns end at 19 and rows at 3. The X at column 20 must be dropped, not carried into row 1,
  // which is checked below to start with blanks.
  text.put(20, 0, 'X');  // off the screen
  text.put(0, 4, 'X');
  EXPECT_EQ(text.row(0), "A" + std::string(19, ' '));
  EXPECT_EQ(text.row(1), std::string(19, ' ') + "\xEF\xBD\xB1");
  EXPECT_EQ(text.row(3), "     \xE2\x99\xA0" + std::string(14, ' '));
  text.scroll();
  EXPECT_EQ(text.row(0), std::string(19, ' ') + "\xEF\xBD\xB1");
  EXPECT_EQ(text.row(2), "     \xE2\x99\xA0" + std::string(14, ' '));
  EXPECT_EQ(text.row(3), std::string(20, ' '));
  text.clear();
  for (const std::string& r : text.rows()) EXPECT_EQ(r, std::string(20, ' '));
}

class LcdFeedTest : public ::testing::Test {
 protected:
  void print(int column, int row, const std::string& s) {
    for (char c : s) feed.onPut(column++, row, static_cast<std::uint8_t>(c));
  }
  struct Sent {
    LcdFeed::Rows rows;
    LcdInfo info;
  };
  GameState state;
  std::vector<Sent> sent;
  // The feed watches state in place: a test changes a member and the next flush sees it. Both
  // state and sent stand above the feed because members are built in that order, and the feed's
  // callback writes to sent.
  LcdFeed feed{state, [this](const LcdFeed::Rows& rows, const LcdInfo& info) { sent.push_back({rows, info}); }};
};

TEST_F(LcdFeedTest, ManyWritesBetweenTwoPausesGoOutOnceAndNothingGoesOutUnchanged) {
  print(0, 0, "BOOT");
  feed.flush();
  EXPECT_TRUE(sent.empty()) << "nothing before the seeding";
  feed.onSeedFromClock();
  feed.onClear();
  print(7, 1, "Speed");
  feed.onPut(6, 1, 233);
  feed.flush();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].rows[1], "      \xE2\x99\xA5Speed" + std::string(8, ' '));
  EXPECT_EQ(sent[0].rows[0], std::string(20, ' '));
  feed.flush();
  EXPECT_EQ(sent.size(), 1u) << "no change";
  // A flush compares with what was last handed over, so clearing and rewriting in between counts
  // for nothing when the text ends up equal.
  feed.onClear();  // the same text written again
  print(7, 1, "Speed");
  feed.onPut(6, 1, 233);
  feed.flush();
  EXPECT_EQ(sent.size(), 1u) << "the same text";
  state.Level = 1;  // the state alone changed
  feed.flush();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].info.level, 1);
  feed.onScroll();
  feed.flush();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[2].rows[0], sent[1].rows[1]);
}

TEST_F(LcdFeedTest, GameOverIsTheGameOverScreenOfAGameThatHasEnded) {
  struct Case {
    const char* what;
    const char* row0;  // from column 0
    double level, dealScore;
    bool gameOver;
  };
  // The flag needs the words to start at column 4 of row 0 and a deal that ends the game: a score
  // of 0 or less, or level 5. So level 4 with 3 gives false and level 5 with 12 gives true, while
  // level 5 with -2 gives false when the words start at column 3.
  const Case cases[] = {
      {"a loss", "    GAME OVER", 2, -7, true},
      {"a draw", "    GAME OVER", 3, 0, true},
      {"a win at the last level", "    GAME OVER", 5, 12, true},
      {"a win leads to the next level", "    GAME OVER", 4, 3, false},
      {"not the game over screen", "     LEVEL 5", 5, -2, false},
      {"the words elsewhere", "   GAME OVER", 5, -2, false},
  };
  feed.onSeedFromClock();
  for (const Case& c : cases) {
    feed.onClear();
    print(0, 0, c.row0);
    state.Level = c.level;
    state.DealScore = c.dealScore;
    state.TotalScore = c.dealScore + 100;
    feed.flush();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().info.gameOver, c.gameOver) << c.what;
    EXPECT_EQ(sent.back().info.totalScore, c.dealScore + 100) << c.what;
  }
}

// The rows as the screen's pixels show them, in the feed's text.
LcdFeed::Rows PixelRows(test::HeadlessGame& game) {
  // The codes read from the pixels pass through an LcdText of their own, so both sides of the
  // comparison are in the same form. A wrong entry in the character table would show on both
  // sides; the first test covers that table.
  LcdText text;
  const std::array<std::string, 4> codes = game.rows();
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 20; ++c) text.put(c, r, static_cast<std::uint8_t>(codes[r][c]));
  }
  return text.rows();
}

// Watches for the log (the bot reads it) and the feed at once.
class Both final : public GameObserver {
 public:
  Both(GameObserver& a, GameObserver& b) : a_(a), b_(b) {}
  void onClear() override { a_.onClear(), b_.onClear(); }
  void onScroll() override { a_.onScroll(), b_.onScroll(); }
  void onPut(int column, int row, std::uint8_t code) override {
    a_.onPut(column, row, code), b_.onPut(column, row, code);
  }
  void onSeedFromClock() override { a_.onSeedFromClock(), b_.onSeedFromClock(); }
  void onBeep(int tone) override { a_.onBeep(tone); }

 private:
  GameObserver& a_;
  GameObserver& b_;
};

TEST(LcdFeedGame, EveryRowHandedOverIsWhatTheScreenShowsAndGameOverComesWithTheTotal) {
  for (std::uint32_t seed : {7u, 4294967295u}) {
    test::HeadlessGame game;
    game.useSeed(seed);
    int handed = 0, gameOvers = 0, sleeps = 0;
    bool wasOver = false;
    LcdFeed feed(game.program->state(), [&](const LcdFeed::Rows& rows, const LcdInfo& info) {
      ++handed;
      // An ASSERT in here returns from the lambda alone: after a mismatch the game runs on, and
      // only the remaining checks of this hand-over are skipped.
      ASSERT_EQ(rows, PixelRows(game)) << "seed " << seed << " at " << game.hp.now();
      // Searching backwards from position 0 can match only at the start of the row. The prefix is
      // 15 characters long, so the number is read from column 15.
      const bool totalShows = rows[3].rfind("   TOTAL SCORE ", 0) == 0;
      EXPECT_EQ(info.gameOver, totalShows) << rows[3] << " at " << game.hp.now();
      // Rows may be handed over more than once while one GAME OVER is up; only the change from
      // false to true counts as a game ended.
      if (info.gameOver && !wasOver) {
        ++gameOvers;
        EXPECT_EQ(std::stod(rows[3].substr(15)), info.totalScore) << rows[3];
      }
      wasOver = info.gameOver;
      EXPECT_EQ(info.level, game.program->state().Level);
    });
    Both both(game.log, feed);
    game.program->setObserver(&both);
    test::PlayerBot bot(game);
    game.hp.setAfterEverySleep([&] {
      ++sleeps;
      feed.flush();
      bot.act();
    });
    game.runUntil(900000);
    EXPECT_GE(gameOvers, 2) << "seed " << seed;
    EXPECT_GT(handed, 100);
    EXPECT_LT(handed, sleeps / 10) << "the rows go out when they change, not at every pause";
  }
}

// The decks of each game's first deal, with the deal the feed named for it.
struct GameDeal {
  std::optional<std::uint32_t> deal;
  Deck player, computer;
};

std::vector<GameDeal> FirstDeals(std::uint32_t seed, std::size_t games) {
  test::HeadlessGame game;
  game.useSeed(seed);
  std::vector<GameDeal> found;
  // The rows handed over are not needed, as the hook below reads info() and text() from the feed
  // itself. The last argument gives the feed the random state it names as the deal.
  LcdFeed feed(game.program->state(), [](const LcdFeed::Rows&, const LcdInfo&) {},
               [&game] { return game.program->randomState(); });
  Both both(game.log, feed);
  game.program->setObserver(&both);
  test::PlayerBot bot(game);
  bool afterTitle = false, stopping = false;
  game.hp.setAfterEverySleep([&] {
    feed.flush();
    bot.act();
    const GameState& g = game.program->state();
    // The first cards on the field after a title: the game's first deal.
    afterTitle = afterTitle || feed.info().title;
    // Column 15 of row 2 is where the player's first open card shows its suit; a spade (232) or a
    // club (235) there means the cards are out.
    const std::uint8_t suit = feed.text().code(15, 2);
    if (afterTitle && (suit == 232 || suit == 235) && found.size() < games) {
      // The decks are copied, since the game goes on changing its own. Clearing the flag then
      // passes over this game's later deals until another title comes.
      found.push_back({feed.info().deal, g.PlayerDeck, g.ComputerDeck});
      afterTitle = false;
    }
    // The flag makes this a single request: repeated at later pauses, it would name a later
    // stopping time each time.
    if (found.size() == games && !stopping) {
      stopping = true;
      game.hp.stopAt(game.hp.now() + 1);
    }
  });
  game.runUntil(3000000);
  return found;
}

TEST(LcdFeedGame, TheDealNamedForEachGameDealsThatGameAgain) {
  const std::vector<GameDeal> run = FirstDeals(20261225, 3);
  ASSERT_EQ(run.size(), 3u);
  EXPECT_EQ(run[0].deal, 20261225u) << "the first game's is the run's seed";
  for (std::size_t i = 1; i < run.size(); ++i) {
    ASSERT_TRUE(run[i].deal.has_value()) << "game " << i + 1;
    EXPECT_NE(run[i].deal, run[i - 1].deal);
    // A new program seeded with the number named for game i + 1 must deal the same two decks in
    // its first game, so the number alone carries the deal and nothing from the games before it is
    // needed.
    const std::vector<GameDeal> again = FirstDeals(*run[i].deal, 1);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].player, run[i].player) << "game " << i + 1;
    EXPECT_EQ(again[0].computer, run[i].computer) << "game " << i + 1;
  }
}

}  // namespace
}  // namespace tq::web
