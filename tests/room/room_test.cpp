// One room on virtual time: seats taken and refused, the phases and their timers, plays judged, the friend away and back, the room's ends.
#include <gtest/gtest.h>

#include <initializer_list>

#include "room_client.h"
#include "room_support/room_internals.h"

namespace tq::room {
namespace {

using test::Bye;
using test::Client;
using test::Refusals;

// The intro, then 3, 2, 1 and the first turn-up.
constexpr Millis kFirstPlay = kIntroMs + 3 * kCountStepMs;

// A deck that starts with these codes; the rest are twos, which fit nothing the scenarios put on the piles.
Deck DeckStarting(std::initializer_list<CardCode> first) {
  Deck deck;
  deck.fill(2.5);
  std::copy(first.begin(), first.end(), deck.begin());
  return deck;
}

// Two seats joined at 0, the deal given (in the intro), played until its first turn-up.
struct Match {
  RoomDriver d;
  Client a = Client::Join(d);  // seat 0
  Client b = Client::Join(d);  // seat 1
  Match(const Deck& seat0, const Deck& seat1) {
    RoomInternals::DealFrom(d.room(), seat0, seat1);
    d.AdvanceTo(kFirstPlay);
  }
};

// Open: seat 0 holds 7, A, A, K with a 6 to turn up; seat 1 holds 7, 8, 4, 9
// with a J. After the turn-up the right pile is 6, the left J: both sevens fit
// the 6 (seat 0's right pile, seat 1's left), nothing else fits.
const Deck kSeat0 = DeckStarting({7, 1, 1.5, 13, 6, 5});
const Deck kSeat1 = DeckStarting({7.5, 8, 4.5, 9, 11, 12});

TEST(RoomSeats, AHelloTakesTheFreeSeatAndEveryOtherFirstFrameIsRefused) {
  RoomDriver d;
  Client a = Client::Join(d);
  std::vector<ServerMessage> first = a.Next();
  ASSERT_EQ(first.size(), 2u);
  const auto& room = std::get<RoomFrame>(first[0]);
  EXPECT_EQ(room.code, "A23456789AB");
  EXPECT_EQ(room.seat, 0);
  const auto& wait = std::get<StateFrame>(first[1]);
  EXPECT_EQ(wait.phase, Phase::Wait);
  EXPECT_EQ(wait.ev, StateEvent::Join);
  EXPECT_EQ(wait.friendState, kFriendNone);
  EXPECT_EQ(wait.deal, 0);

  struct Case {
    std::vector<std::string> frames;
    int close;
  };
  const Case cases[] = {
      {{R"({"t":"ping","seq":1})"}, close_code::kOrder},
      {{R"({"t":"hello","v":2})"}, close_code::kVersion},
      {{R"({"t":"hello","v":1,"token":"00000000000000000000000000000000"})"}, close_code::kForeignToken},
      {{R"({"t":"hello","v":1,"x":1})"}, close_code::kSchema},
      {{std::string(300, ' ')}, close_code::kTooBig},
  };
  for (const Case& c : cases) {
    const ConnectionId k = d.Connect();
    for (const std::string& f : c.frames) d.Send(k, f);
    EXPECT_EQ(d.ClosedWith(k), c.close) << c.frames[0];
    EXPECT_TRUE(d.Received(k).empty()) << c.frames[0];
  }
  // Seat 1, then nobody: the room is full.
  Client b = Client::Join(d);
  EXPECT_EQ(std::get<RoomFrame>(b.Next()[0]).seat, 1);
  const ConnectionId third = d.Join();
  EXPECT_EQ(d.ClosedWith(third), close_code::kFull);
  // Each seat's token is its own, and 128 bits of hex.
  EXPECT_EQ(a.Token().size(), 32u);
  EXPECT_NE(a.Token(), b.Token());
  // A second hello on a seated connection closes it; the seat is away.
  b.Send(R"({"t":"hello","v":1})");
  EXPECT_EQ(d.ClosedWith(b.id()), close_code::kOrder);
  EXPECT_EQ(a.Last().friendState, kFriendAway);
}

TEST(RoomPhases, IntroCountAndFirstTurnUpOnTheirTimes) {
  RoomDriver d;
  Client a = Client::Join(d);
  Client b = Client::Join(d);
  struct Step {
    Millis at;
    Phase phase;
    int count;
    StateEvent ev;
  };
  const Step steps[] = {
      {0, Phase::Intro, 0, StateEvent::Join},
      {kIntroMs, Phase::Count, 3, StateEvent::Count},
      {kIntroMs + kCountStepMs, Phase::Count, 2, StateEvent::Count},
      {kIntroMs + 2 * kCountStepMs, Phase::Count, 1, StateEvent::Count},
      {kFirstPlay, Phase::Play, 0, StateEvent::TurnUp},
  };
  for (const Step& s : steps) {
    if (s.at > 0) {
      d.AdvanceTo(s.at - 1);
      EXPECT_TRUE(a.States().empty()) << "before " << s.at;
      d.AdvanceTo(s.at);
    }
    for (Client* c : {&a, &b}) {
      const std::vector<StateFrame> states = c->States();
      ASSERT_FALSE(states.empty()) << "at " << s.at;
      const StateFrame& f = states.back();
      EXPECT_EQ(f.phase, s.phase) << "at " << s.at;
      EXPECT_EQ(f.count, s.count) << "at " << s.at;
      EXPECT_EQ(f.ev, s.ev) << "at " << s.at;
      EXPECT_EQ(f.deal, 1);
      EXPECT_EQ(f.friendState, kFriendHere);
      // Nothing of the deal is shown before its cards open; the piles only at the turn-up.
      const bool open = s.phase != Phase::Intro;
      EXPECT_EQ(f.you[0] != 0, open) << "at " << s.at;
      EXPECT_EQ(f.piles[0][0] != 0, s.phase == Phase::Play) << "at " << s.at;
      EXPECT_EQ(f.decks[0], open ? (s.phase == Phase::Play ? 21 : 22) : kDeckCards) << "at " << s.at;
    }
  }
  // In play the room needs no timer: it waits for the seats.
  EXPECT_FALSE(d.room().NextWake());
}

TEST(RoomPlays, TheFirstValidPlayWinsAndTheOtherIsStaleAtNoCost) {
  Match m(kSeat0, kSeat1);
  const std::int64_t ver = m.a.Last().ver;
  ASSERT_EQ(m.b.Last().ver, ver);
  const std::int64_t seqA = m.a.Press(0);
  const std::vector<ServerMessage> told = m.b.Next();
  const std::int64_t seqB = m.b.Press(0, ver);  // the same version: it reaches the room second
  const StateFrame mine = m.a.States().back();
  EXPECT_EQ(mine.ev, StateEvent::Play);
  EXPECT_EQ(mine.ver, ver + 1);
  EXPECT_EQ(mine.by, 0);
  EXPECT_EQ(mine.slot, 0);
  EXPECT_EQ(mine.pile, 1);  // seat 0's right pile
  EXPECT_EQ(mine.seq, seqA);
  EXPECT_EQ(mine.piles[1], (std::array<int, 2>{14, 0}));
  EXPECT_EQ(mine.you[0], 10);  // the 5 drawn into the slot
  ASSERT_EQ(told.size(), 1u);
  const auto& seen = std::get<StateFrame>(told[0]);
  EXPECT_EQ(seen.by, 1);
  EXPECT_EQ(seen.pile, 0);  // the same pile is seat 1's left
  EXPECT_EQ(seen.seq, -1);
  EXPECT_EQ(seen.piles[0], (std::array<int, 2>{14, 1}));
  EXPECT_EQ(seen.opp[0], 10);
  const std::vector<ServerMessage> theirs = m.b.Next();
  ASSERT_EQ(Refusals(theirs), std::vector<Refusal>{Refusal::Stale});
  EXPECT_EQ(std::get<RefusedFrame>(theirs.at(0)).seq, seqB);
  // Stale costs nothing: the 8 goes onto the 7 at once.
  m.b.Press(1);
  EXPECT_EQ(m.b.States().back().ev, StateEvent::Play);
  EXPECT_EQ(m.a.Last().piles[1][0], 16);
}

TEST(RoomPlays, AWrongKeyLocksTheSeatForASecondThatFurtherPressesDoNotExtend) {
  Match m(kSeat0, kSeat1);
  m.b.Next();
  m.a.Press(1);  // an ace: fits neither the 6 nor the J
  std::vector<ServerMessage> f = m.a.Next();
  EXPECT_EQ(Refusals(f), std::vector<Refusal>{Refusal::Wrong});
  EXPECT_TRUE(m.b.Next().empty());  // nothing changed on the table
  m.d.Advance(500);
  m.a.Press(2);
  EXPECT_EQ(Refusals(m.a.Next()), std::vector<Refusal>{Refusal::Locked});
  // The friend is not locked, and its play tells seat 0 how long its lock has left.
  m.b.Press(0);
  EXPECT_EQ(m.b.Last().ev, StateEvent::Play);
  EXPECT_EQ(m.a.Last().lock, 500);
  EXPECT_EQ(m.b.Last().lock, 0);
  m.d.Advance(499);
  m.a.Press(0);
  EXPECT_EQ(Refusals(m.a.Next()), std::vector<Refusal>{Refusal::Locked});
  // A second after the wrong key, however often it was pressed since, a press
  // is judged again (seat 1's 7 covered the 6: seat 0's 7 fits nothing now).
  m.d.Advance(1);
  m.a.Press(0);
  EXPECT_EQ(Refusals(m.a.Next()), std::vector<Refusal>{Refusal::Wrong});
}

TEST(RoomPlays, VersionsTooOldOrNeverSentAreWrongAndThoseNotInPlayArePhase) {
  Match m(kSeat0, kSeat1);
  const std::int64_t turnUp = m.a.Last().ver;
  const std::int64_t count = turnUp - 1;  // the state of 1: not in play
  // The friend going away and back, again and again: versions pass, the table stays.
  for (int i = 0; i < 7; ++i) {
    m.b.Send(R"({"t":"away","on":true})");
    m.d.Advance(100);
    m.b.Send(R"({"t":"away","on":false})");
    m.d.Advance(3 * kCountStepMs);
  }
  ASSERT_EQ(m.a.Last().phase, Phase::Play);
  ASSERT_GT(m.a.Last().ver - turnUp, kRememberedVersions);
  struct Case {
    std::int64_t ver;
    Refusal why;
  };
  const Case cases[] = {
      {count + 32, Refusal::Phase},  // a grace second's state
      {turnUp, Refusal::Wrong},      // forgotten: the seven fitted then and fits now, but no dodge
      {0, Refusal::Wrong},           // never sent
      {m.a.Last().ver + 1, Refusal::Wrong},
  };
  for (const Case& c : cases) {
    m.d.Advance(kLockMs);
    m.a.Press(0, c.ver);
    EXPECT_EQ(Refusals(m.a.Next()), std::vector<Refusal>{c.why}) << "version " << c.ver;
  }
  m.d.Advance(kLockMs);
  m.a.Press(0);
  EXPECT_EQ(m.a.States().back().ev, StateEvent::Play);
}

TEST(RoomPlays, AStalemateCountsDownAndTurnsUpEachSeatsNextCard) {
  // Seat 0 plays its seven; then all open cards are aces on a 7 and a J.
  Match m(DeckStarting({7, 1, 1, 1, 6, 1, 10}), DeckStarting({1, 1, 1, 1, 11, 2}));
  m.a.Press(0);
  std::vector<StateFrame> s = m.a.States();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].ev, StateEvent::Play);
  EXPECT_EQ(s[1].phase, Phase::Count);
  EXPECT_EQ(s[1].count, 3);
  m.a.Press(1);  // too late: counting
  EXPECT_EQ(Refusals(m.a.Next()), std::vector<Refusal>{Refusal::Phase});
  m.d.Advance(3 * kCountStepMs - 1);
  EXPECT_EQ(m.a.Last().count, 1);
  m.d.Advance(1);
  const StateFrame turned = m.a.Last();
  EXPECT_EQ(turned.ev, StateEvent::TurnUp);
  EXPECT_EQ(turned.piles[1], (std::array<int, 2>{20, 0}));  // seat 0's 10 on its right pile
  EXPECT_EQ(turned.piles[0], (std::array<int, 2>{4, 1}));   // seat 1's 2 on seat 0's left
  EXPECT_EQ(m.b.Last().piles[1], (std::array<int, 2>{4, 0}));
  EXPECT_EQ(turned.decks, (std::array<int, 2>{19, 20}));
}

TEST(RoomAway, TheDealStandsStillThroughTheGraceAndGoesOnAfterThreeTwoOne) {
  Match m(DeckStarting({7, 1, 1, 1, 6, 1, 10}), DeckStarting({1, 1, 1, 1, 11, 2}));
  m.a.Press(0);  // into the stalemate's countdown
  m.d.Advance(kCountStepMs + 300);  // 2 shows, 320 ms left of it
  m.a.Next();
  m.d.Drop(m.b.id());
  StateFrame away = m.a.Last();
  EXPECT_EQ(away.ev, StateEvent::Away);
  EXPECT_EQ(away.friendState, kFriendAway);
  EXPECT_EQ(away.grace, 20);
  EXPECT_EQ(away.count, 2);
  // A state each second of the grace; the countdown stands still.
  m.d.Advance(10500);
  std::vector<StateFrame> ticks = m.a.States();
  ASSERT_EQ(ticks.size(), 10u);
  EXPECT_EQ(ticks.front().grace, 19);
  EXPECT_EQ(ticks.back().grace, 10);
  EXPECT_EQ(ticks.back().count, 2);
  // Back with its token on a new connection: 3, 2, 1, then the 2 it left with, 320 ms more.
  Client back = Client::Join(m.d, m.b.Token());
  std::vector<ServerMessage> f = back.Next();
  EXPECT_EQ(std::get<RoomFrame>(f.at(0)).seat, 1);
  const auto& resumed = std::get<StateFrame>(f.at(1));
  EXPECT_EQ(resumed.ev, StateEvent::Back);
  EXPECT_EQ(resumed.phase, Phase::Count);
  EXPECT_EQ(resumed.count, 3);
  EXPECT_EQ(resumed.friendState, kFriendHere);
  EXPECT_EQ(m.a.Last().grace, 0);
  back.Press(0);
  EXPECT_EQ(Refusals(back.Next()), std::vector<Refusal>{Refusal::Phase});
  m.d.Advance(3 * kCountStepMs);
  std::vector<StateFrame> r = m.a.States();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].count, 2);
  EXPECT_EQ(r[1].count, 1);
  EXPECT_EQ(r[2].ev, StateEvent::Resume);
  EXPECT_EQ(r[2].count, 2);  // the interrupted countdown
  m.d.Advance(319);
  EXPECT_TRUE(m.a.States().empty());
  m.d.Advance(1);
  EXPECT_EQ(m.a.Last().count, 1);
  m.d.Advance(kCountStepMs);
  EXPECT_EQ(m.a.Last().ev, StateEvent::TurnUp);
}

TEST(RoomAway, AHiddenPageIsAwayToo) {
  Match m(kSeat0, kSeat1);
  m.b.Send(R"({"t":"away","on":true})");
  EXPECT_EQ(m.a.Last().friendState, kFriendAway);
  EXPECT_EQ(m.b.Last().friendState, kFriendHere);  // its own absence is not its friend's
  m.a.Press(0);
  EXPECT_EQ(Refusals(m.a.Next()), std::vector<Refusal>{Refusal::Phase});
  m.b.Send(R"({"t":"away","on":false})");
  EXPECT_EQ(m.a.Last().ev, StateEvent::Back);
  m.d.Advance(3 * kCountStepMs);
  EXPECT_EQ(m.a.Last().phase, Phase::Play);
  m.a.Press(0);
  EXPECT_EQ(m.a.Last().ev, StateEvent::Play);
}

TEST(RoomAway, WithoutAReturnTheSeatStillThereWinsByWalkOver) {
  Match m(kSeat0, kSeat1);
  const std::string token = m.b.Token();
  m.d.Drop(m.b.id());
  m.d.Advance(kGraceMs - 1);
  EXPECT_FALSE(m.d.room().Ended());
  m.a.Next();
  m.d.Advance(1);
  const std::vector<ServerMessage> f = m.a.Next();
  ASSERT_EQ(f.size(), 3u);
  const auto& result = std::get<StateFrame>(f[0]);
  EXPECT_EQ(result.phase, Phase::Result);
  EXPECT_EQ(result.winner, kWinnerYou);
  EXPECT_EQ(result.score, 25);  // seat 1 held 22 in its deck, 4 open, less its turn-up card
  const auto& over = std::get<StateFrame>(f[1]);
  EXPECT_EQ(over.phase, Phase::Over);
  EXPECT_EQ(over.winner, kWinnerYou);
  EXPECT_EQ(over.totals, (std::array<int, 2>{25, 0}));
  EXPECT_EQ(Bye(f), ByeReason::WalkOver);
  EXPECT_EQ(m.d.ClosedWith(m.a.id()), close_code::kNormal);
  EXPECT_EQ(m.d.room().EndedHow(), RoomEnd::WalkOver);
  // The room is gone: its code is forgotten by the server, and it takes no seat back.
  EXPECT_FALSE(m.d.room().NextWake());
  const ConnectionId late = m.d.Join(token);
  EXPECT_TRUE(m.d.Received(late).empty());
}

TEST(RoomEnds, EachWayARoomEndsTellsWhoIsThereWhy) {
  struct Case {
    const char* what;
    RoomEnd how;
    std::optional<ByeReason> bye;  // to seat 0
    int close;
  };
  const Case cases[] = {
      {"nobody joins", RoomEnd::WaitTimeout, ByeReason::Timeout, close_code::kNormal},
      {"the only seat leaves before anyone joined", RoomEnd::EmptyWait, std::nullopt, 1006},
      {"the room's first frame takes no seat", RoomEnd::EmptyWait, std::nullopt, close_code::kOrder},
      {"both away", RoomEnd::BothAway, ByeReason::Ended, close_code::kNormal},
      {"the server stops", RoomEnd::Stopped, ByeReason::Shutdown, close_code::kGoingAway},
  };
  for (const Case& c : cases) {
    RoomDriver d;
    if (c.close == close_code::kOrder) {
      Client a(d, d.Connect());
      a.Send(R"({"t":"ping","seq":1})");
      EXPECT_EQ(d.room().EndedHow(), c.how) << c.what;
      EXPECT_EQ(d.ClosedWith(a.id()), c.close) << c.what;
      continue;
    }
    Client a = Client::Join(d);
    switch (c.how) {
      case RoomEnd::WaitTimeout:
        d.AdvanceTo(kWaitLimitMs - 1);
        EXPECT_FALSE(d.room().Ended());
        d.AdvanceTo(kWaitLimitMs);
        break;
      case RoomEnd::EmptyWait:
        a.Send(R"({"t":"away","on":true})");  // hidden while waiting: still there
        EXPECT_FALSE(d.room().Ended());
        d.Drop(a.id());
        break;
      case RoomEnd::BothAway: {
        Client b = Client::Join(d);
        d.AdvanceTo(kFirstPlay);
        a.Send(R"({"t":"away","on":true})");
        d.Drop(b.id());
        break;
      }
      default:
        Client::Join(d);
        d.Stop();
        break;
    }
    EXPECT_EQ(d.room().EndedHow(), c.how) << c.what;
    EXPECT_EQ(Bye(a.Next()), c.bye) << c.what;
    EXPECT_EQ(d.ClosedWith(a.id()), c.close) << c.what;
  }
}

TEST(RoomSeats, ATokenTakesItsSeatBackFromAnOldConnectionStillOpen) {
  Match m(kSeat0, kSeat1);
  Client again = Client::Join(m.d, m.a.Token());
  EXPECT_EQ(m.d.ClosedWith(m.a.id()), close_code::kReplaced);
  EXPECT_EQ(std::get<RoomFrame>(again.Next().at(0)).seat, 0);
  EXPECT_EQ(again.Last().phase, Phase::Play);
  EXPECT_EQ(m.b.Last().friendState, kFriendHere);  // nothing stood still
  again.Press(0);
  EXPECT_EQ(again.Last().ev, StateEvent::Play);
  // A ping is answered on the connection that holds the seat.
  again.Send(R"({"t":"ping","seq":77})");
  const std::vector<ServerMessage> f = again.Next();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(std::get<PongFrame>(f[0]).seq, 77);
}

// Decks of twos only: nothing ever fits, every deal is turn-up after turn-up
// until both decks are used up, and ends a draw at the final count.
const Deck kTwos = DeckStarting({});

// Advances to the next intro and deals it from twos; returns the intro's time.
Millis NextIntroOfTwos(RoomDriver& d, Client& c) {
  while (c.Last().phase != Phase::Intro) d.AdvanceTo(*d.room().NextWake());
  RoomInternals::DealFrom(d.room(), kTwos, kTwos);
  return d.Now();
}

TEST(RoomMatchFlow, FiveDealsToTheFinalCountThenOverThenAgain) {
  RoomDriver d;
  Client a = Client::Join(d);
  Client b = Client::Join(d);
  for (int deal = 1; deal <= kDealsPerMatch; ++deal) {
    const Millis intro = NextIntroOfTwos(d, a);
    EXPECT_EQ(a.Last().deal, deal);
    EXPECT_EQ(a.Last().ev, deal == 1 ? StateEvent::Join : StateEvent::Deal);
    while (a.Last().phase != Phase::Result) d.AdvanceTo(*d.room().NextWake());
    // 22 turn-ups use up the 22 cards of each deck; the 23rd finds both used up.
    EXPECT_EQ(d.Now() - intro, kIntroMs + 23 * 3 * kCountStepMs);
    const StateFrame r = a.Last();
    EXPECT_EQ(r.ev, StateEvent::End);
    EXPECT_EQ(r.winner, kWinnerDraw);
    EXPECT_EQ(r.score, 0);
    EXPECT_EQ(r.piles[0][0], 0);
    EXPECT_EQ(r.piles[1][0], 0);
    EXPECT_EQ(r.decks, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(d.room().NextWake(), d.Now() + kResultMs);
  }
  d.Advance(kResultMs);
  const StateFrame over = a.Last();
  EXPECT_EQ(over.phase, Phase::Over);
  EXPECT_EQ(over.winner, kWinnerDraw);
  EXPECT_EQ(over.totals, (std::array<int, 2>{0, 0}));
  a.Press(0);
  EXPECT_EQ(Refusals(a.Next()), std::vector<Refusal>{Refusal::Phase});
  a.Send(R"({"t":"again"})");
  a.Send(R"({"t":"again"})");  // once is enough: the second changes nothing
  EXPECT_EQ(a.States().size(), 1u);
  EXPECT_EQ(a.Last().again, (std::array<int, 2>{1, 0}));
  EXPECT_EQ(b.Last().again, (std::array<int, 2>{0, 1}));
  EXPECT_EQ(b.Last().ev, StateEvent::Again);
  d.Advance(kOverLimitMs - 1);  // one asking is not a new match: the five minutes run
  b.Send(R"({"t":"again"})");
  const StateFrame fresh = a.Last();
  EXPECT_EQ(fresh.phase, Phase::Intro);
  EXPECT_EQ(fresh.ev, StateEvent::Deal);
  EXPECT_EQ(fresh.deal, 1);
  EXPECT_EQ(fresh.again, (std::array<int, 2>{0, 0}));
  d.Advance(kIntroMs);
  EXPECT_FALSE(d.room().Ended());
  EXPECT_EQ(d.room().DealsDealt(), kDealsPerMatch + 1);
}

TEST(RoomMatchFlow, AnIntroStandsStillWhileAwayAndGoesOnWithWhatWasLeft) {
  RoomDriver d;
  Client a = Client::Join(d);
  Client b = Client::Join(d);
  d.AdvanceTo(1500);
  b.Send(R"({"t":"away","on":true})");
  EXPECT_EQ(a.Last().phase, Phase::Intro);
  d.Advance(8000);
  b.Send(R"({"t":"away","on":false})");
  const StateFrame back = a.Last();
  EXPECT_EQ(back.phase, Phase::Count);  // the return's 3-2-1 shows nothing of the deal
  EXPECT_EQ(back.you[0], 0);
  d.Advance(3 * kCountStepMs);
  EXPECT_EQ(a.Last().phase, Phase::Intro);
  d.Advance(499);
  EXPECT_EQ(a.Last().phase, Phase::Intro);
  d.Advance(1);
  EXPECT_EQ(a.Last().phase, Phase::Count);
  EXPECT_NE(a.Last().you[0], 0);
}

TEST(RoomMatchFlow, AWalkOverInAnIntroScoresTheWholeDealAndInAResultNothing) {
  for (const bool inResult : {false, true}) {
    RoomDriver d;
    Client a = Client::Join(d);
    Client b = Client::Join(d);
    if (inResult) {
      NextIntroOfTwos(d, a);
      while (a.Last().phase != Phase::Result) d.AdvanceTo(*d.room().NextWake());
    }
    d.Drop(a.id());  // seat 0 leaves: seat 1 wins
    d.Advance(kGraceMs);
    const std::vector<StateFrame> s = b.States();
    ASSERT_GE(s.size(), 2u);
    const StateFrame& result = s[s.size() - 2];
    EXPECT_EQ(result.phase, Phase::Result);
    EXPECT_EQ(result.winner, kWinnerYou);
    EXPECT_EQ(result.score, inResult ? 0 : kDeckCards);
    EXPECT_EQ(s.back().phase, Phase::Over);
    EXPECT_EQ(s.back().winner, kWinnerYou);
    EXPECT_EQ(s.back().totals[0], inResult ? 0 : kDeckCards);
    EXPECT_EQ(d.room().EndedHow(), RoomEnd::WalkOver);
  }
}

}  // namespace
}  // namespace tq::room
