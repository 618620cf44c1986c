// Two headless games against each other through an in-process room, on virtual time: what each LCD shows of a match.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "friend_scenario.h"

namespace tq::test {
namespace {

using friends::FriendEnd;
using friends::Shown;
using platform::FriendPhase;
using platform::FriendState;

// What a card shows in its two cells, with one side's suits.
std::string SuitOf(int card, bool mine) {
  const auto& codes = mine ? kPlayerSuitCodes : kComputerSuitCodes;
  return std::string(1, static_cast<char>(codes[static_cast<std::size_t>(card % 2)]));
}
std::string RankOf(int card) { return std::string(1, kRankLetters[card / 2 - 1]); }

// Every card cell of the field as the state has it: the friend's four in
// columns 11-14 (0-based 10-13) with the computer's suits, yours in 16-19
// under the piles with the player's, the piles in 16 and 19 with the suits of
// whoever put the card there. Empty: what differs.
std::string FieldDiffers(const std::array<std::string, 4>& rows, const FriendState& s) {
  std::string why;
  auto expect = [&](int column, int suitRow, int card, bool mine, const char* what) {
    const std::string suit = card == 0 ? " " : SuitOf(card, mine);
    const std::string rank = card == 0 ? " " : RankOf(card);
    if (rows[suitRow].substr(column, 1) != suit || rows[suitRow + 1].substr(column, 1) != rank) {
      why += std::string(what) + " at column " + std::to_string(column) + "; ";
    }
  };
  for (int i = 0; i < 4; ++i) {
    expect(10 + i, 0, s.opp[static_cast<std::size_t>(i)], false, "the friend's card");
    expect(15 + i, 2, s.you[static_cast<std::size_t>(i)], true, "your card");
  }
  expect(15, 0, s.piles[0][0], s.piles[0][1] == 0, "the left pile");
  expect(18, 0, s.piles[1][0], s.piles[1][1] == 0, "the right pile");
  return why;
}

FriendPlayer::Options Joining(const FriendWorld& world, platform::Tick at) {
  FriendPlayer::Options o;
  o.start.code = world.code();
  o.startAt = at;
  return o;
}

const std::string kWinTop = " " + Str(friends::kYou) + " " + Str(friends::kNo);
const std::string kLossTop = " " + Str(friends::kOther) + " " + Str(friends::kNo);
const std::string kWinBottom = "     " + Str(friends::kWin) + " !!";

// The result message the LCD shows over the field for this winner (0 you, 1 the friend, 2 a draw).
bool ShowsResult(const std::array<std::string, 4>& rows, int winner) {
  if (winner == 2) return rows[1].substr(1, 4) == Str(friends::kDraw);
  return rows[1].substr(0, 6) == (winner == 0 ? kWinTop : kLossTop) && rows[2].substr(0, 10) == kWinBottom;
}

TEST(FriendMatch, TwoGamesPlayAWholeMatchEachSeeingItFromItsSide) {
  FriendWorld world;
  FriendPlayer host(world, WithBot({}, 1));
  FriendPlayer guest(world, WithBot(Joining(world, 4000), 2));
  world.run();

  // The room's code while the friend has not come.
  const auto* waiting = host.find([](const FriendPlayer::Screen& s) {
    return s.shown == Shown::Waiting && s.state && s.state->phase == FriendPhase::Wait;
  });
  ASSERT_TRUE(waiting);
  EXPECT_EQ(waiting->rows[1], "  ROOM " + world.code() + "  ");
  EXPECT_EQ(waiting->rows[2].substr(2, 15), Str(friends::kWaitText));
  EXPECT_LT(waiting->at, 4000u);

  for (FriendPlayer* p : {&host, &guest}) {
    SCOPED_TRACE(p == &host ? "the host" : "the guest");
    ASSERT_EQ(p->ended, FriendEnd::Left);
    // Every field drawn in play is exactly the state it was drawn from.
    int fields = 0;
    std::map<int, int> resultsShown;  // deal -> winner
    for (const auto& s : p->screens) {
      if (!s.state) continue;
      if (s.atPoll && s.shown == Shown::Field && s.state->phase == FriendPhase::Play) {
        ++fields;
        EXPECT_EQ(FieldDiffers(s.rows, *s.state), "") << "at " << s.at;
      }
      if (s.atPoll && s.shown == Shown::Result) {
        EXPECT_TRUE(ShowsResult(s.rows, s.state->winner)) << "at " << s.at << ": " << Printable(s.rows[1]);
        resultsShown[s.state->deal] = s.state->winner;
      }
    }
    EXPECT_GT(fields, 100);
    // Five deals, each result shown, won by either, then the match's end with the totals.
    EXPECT_EQ(resultsShown.size(), 5u);
    std::set<int> winners;
    for (const auto& [deal, winner] : resultsShown) winners.insert(winner);
    EXPECT_TRUE(winners.count(0) && winners.count(1)) << "the seeds give each side a win";
    // The scores after each result: the deal's for its winner, and the totals so far.
    const auto* scores = p->find([](const FriendPlayer::Screen& s) { return s.shown == Shown::Scores; });
    ASSERT_TRUE(scores);
    const FriendState& dealt = *scores->state;
    EXPECT_EQ(scores->rows[1].substr(0, 19), "DEAL 1  SCORE TOTAL");
    const auto number = [](const std::string& row, int from, int to) { return std::stoi(row.substr(from, to - from)); };
    EXPECT_EQ(scores->rows[2].substr(0, 3), "YOU");
    EXPECT_EQ(number(scores->rows[2], 7, 13), dealt.winner == 0 ? dealt.score : 0);
    EXPECT_EQ(number(scores->rows[2], 13, 19), dealt.totals[0]);
    EXPECT_EQ(scores->rows[3].substr(0, 6), "FRIEND");
    EXPECT_EQ(number(scores->rows[3], 7, 13), dealt.winner == 1 ? dealt.score : 0);
    EXPECT_EQ(number(scores->rows[3], 13, 19), dealt.totals[1]);
    const auto* over = p->find([](const FriendPlayer::Screen& s) { return s.shown == Shown::Over; });
    ASSERT_TRUE(over);
    const FriendState& end = *over->state;
    EXPECT_EQ(over->rows[0].substr(9, 10), "MATCH OVER");
    EXPECT_EQ(over->rows[2].substr(1, 16).substr(0, 3), "YOU");
    EXPECT_NE(over->rows[2].find("YOU " + std::to_string(end.totals[0])), std::string::npos) << over->rows[2];
    EXPECT_NE(over->rows[2].find("FRIEND " + std::to_string(end.totals[1])), std::string::npos) << over->rows[2];
    // Then the title screen, as the game's.
    EXPECT_EQ(p->rows()[1].substr(6, 7), "\xE9Speed\xE8");
  }
  // Both saw the same match from their own sides.
  const FriendState& a = *host.find([](const FriendPlayer::Screen& s) { return s.shown == Shown::Over; })->state;
  const FriendState& b = *guest.find([](const FriendPlayer::Screen& s) { return s.shown == Shown::Over; })->state;
  EXPECT_EQ(a.totals[0], b.totals[1]);
  EXPECT_EQ(a.totals[1], b.totals[0]);
  EXPECT_EQ(a.winner == 2 ? 2 : 1 - a.winner, b.winner);
}

// At the match's end each asks for another: the first waits for the friend,
// the other is told the friend has asked, and both then see a new first deal.
TEST(FriendMatch, AgainBeginsANewMatchOnceBothHaveAsked) {
  FriendWorld world;
  FriendPlayer::Options a = WithBot({}, 1), b = WithBot(Joining(world, 0), 2);
  a.bot->again = b.bot->again = true;
  FriendPlayer host(world, a);
  FriendPlayer guest(world, b);
  // Each game stops in the second match's first intro.
  std::map<FriendPlayer*, bool> overSeen;
  for (FriendPlayer* p : {&host, &guest}) {
    p->onPoll = [&overSeen](FriendPlayer& self) {
      const auto& s = self.session->lastState();
      if (!s) return;
      if (s->phase == FriendPhase::Over) overSeen[&self] = true;
      if (overSeen[&self] && s->phase == FriendPhase::Intro) self.game.hp.stopAt(self.game.hp.now() + 1);
    };
  }
  world.run();
  const auto again = [](const std::string& line) {
    return [line](const FriendPlayer::Screen& s) {
      return s.shown == Shown::Over && s.rows[3] == " " + line + std::string(19 - line.size(), ' ');
    };
  };
  const auto* waits = host.find(again("WAITING FOR FRIEND"));
  const auto* told = guest.find(again("FRIEND: AGAIN? 1/4"));
  if (!waits) {  // the guest was the first to ask
    waits = guest.find(again("WAITING FOR FRIEND"));
    told = host.find(again("FRIEND: AGAIN? 1/4"));
  }
  ASSERT_TRUE(waits && told);
  for (FriendPlayer* p : {&host, &guest}) {
    const auto* over = p->find([](const auto& s) { return s.shown == Shown::Over; });
    ASSERT_TRUE(over);
    const auto* next = p->find([](const auto& s) { return s.atPoll && s.shown == Shown::Intro; }, over->at);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->rows[1], "  DEAL 1            ");
    EXPECT_EQ(next->state->totals, (std::array<int, 2>{0, 0}));
  }
}

}  // namespace
}  // namespace tq::test
