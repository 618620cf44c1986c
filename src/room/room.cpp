// One room of the friend game: its seats, its phases and their timers, what each seat is told.
#include "room/room.h"

#include <algorithm>
#include <utility>

namespace tq::room {

namespace {

// Tokens compared without an early exit, so that the time taken says nothing
// of how much of a guessed token was right.
bool SameToken(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // XOR leaves a set bit wherever two characters differ, and OR keeps it, so one mismatch anywhere
  // leaves diff non-zero to the end of the loop.
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

// The `winner` member for a seat: a seat number (or -1, a draw) as it sees it.
int WinnerFor(int seat, int winner) {
  if (winner < 0) return kWinnerDraw;
  return winner == seat ? kWinnerYou : kWinnerFriend;
}

}  // namespace

std::string_view RoomEndName(RoomEnd how) {
  switch (how) {
    case RoomEnd::NotEnded:
      return "not ended";
    case RoomEnd::WaitTimeout:
      return "nobody joined";
    case RoomEnd::OverTimeout:
      return "no new match";
    case RoomEnd::WalkOver:
      return "walk-over";
    case RoomEnd::BothAway:
      return "both away";
    case RoomEnd::EmptyWait:
      return "left before anyone joined";
    case RoomEnd::Stopped:
      return "server stopped";
  }
  return "";
}

// The phase starts as Wait, so this deadline is the limit on waiting for a friend. StartDeal
// overwrites it once seat 1 is taken.
Room::Room(std::string code, RoomRandom& random, Millis now)
    : code_(std::move(code)), random_(random), now_(now), deadline_(now + kWaitLimitMs) {}

// --- events ----------------------------------------------------------------------

RoomOutput Room::Frame(ConnectionId from, std::string_view text, Millis now) {
  RoomOutput out;
  // Timers already due run before the frame is looked at, so it is judged against the room as it
  // stands at this moment. They may end the room, and End empties the seats' connections, which is
  // why the seat is looked up only afterwards.
  Advance(now, out);
  if (Ended()) return out;
  const int seat = SeatOf(from);
  const ParsedFrame parsed = ParseClientFrame(text);
  if (!parsed.message) {
    Close(from, parsed.close, out);
    // A seat whose frame cannot be parsed is treated like one whose connection was lost: it keeps
    // its token and can be taken back within the grace time.
    if (seat >= 0) SeatGone(seat, now_, out);
    if (!seats_[0].taken) End(RoomEnd::EmptyWait, ByeReason::Ended, close_code::kNormal, out);
    return out;
  }
  Dispatch(from, seat, *parsed.message, now_, out);
  // A room made for a connection whose first frame took no seat has nobody to wait for.
  if (!seats_[0].taken && !Ended()) End(RoomEnd::EmptyWait, ByeReason::Ended, close_code::kNormal, out);
  return out;
}

RoomOutput Room::Hello(ConnectionId from, const HelloMessage& hello, Millis now) {
  return Message(from, hello, now);
}

RoomOutput Room::Message(ConnectionId from, const ClientMessage& message, Millis now) {
  RoomOutput out;
  Advance(now, out);
  if (!Ended()) Dispatch(from, SeatOf(from), message, now_, out);
  return out;
}

RoomOutput Room::Lost(ConnectionId from, Millis now) {
  RoomOutput out;
  Advance(now, out);
  // A connection replaced in TakeSeat is no longer found here, so a late report of its loss does
  // not make the returned seat away.
  const int seat = SeatOf(from);
  if (!Ended() && seat >= 0) SeatGone(seat, now_, out);
  // The connection a room was made for went before its hello.
  if (!Ended() && !seats_[0].taken) End(RoomEnd::EmptyWait, ByeReason::Ended, close_code::kNormal, out);
  return out;
}

RoomOutput Room::Wake(Millis now) {
  RoomOutput out;
  Advance(now, out);
  return out;
}

RoomOutput Room::Stop(Millis now) {
  RoomOutput out;
  Advance(now, out);
  if (!Ended()) End(RoomEnd::Stopped, ByeReason::Shutdown, close_code::kGoingAway, out);
  return out;
}

// The order of these tests must match Fire, which decides by the same flags what the wake is for.
// In Play with nobody away there is no deadline, so the room needs no wake.
std::optional<Millis> Room::NextWake() const {
  if (Ended()) return std::nullopt;
  if (frozen_) return graceTick_;
  if (resuming_) return resumeAt_;
  return deadline_;
}

int Room::SeatOf(ConnectionId c) const {
  for (int seat = 0; seat < kSeats; ++seat) {
    if (seats_[seat].connection == c) return seat;
  }
  return -1;
}

// Sorts a message by whether its sender holds a seat. Without one, only a hello is accepted: a
// token must match a taken seat, and no token means the first free seat, so seat 0 is filled
// before seat 1. With one, a hello is out of order and costs the connection, though not the seat.
void Room::Dispatch(ConnectionId from, int seat, const ClientMessage& message, Millis at, RoomOutput& out) {
  const auto* hello = std::get_if<HelloMessage>(&message);
  if (seat < 0) {
    if (!hello) {
      Close(from, close_code::kOrder, out);
      return;
    }
    if (hello->token) {
      for (int s = 0; s < kSeats; ++s) {
        if (seats_[s].taken && SameToken(seats_[s].token, *hello->token)) {
          TakeSeat(s, from, at, out);
          return;
        }
      }
      Close(from, close_code::kForeignToken, out);
      return;
    }
    for (int s = 0; s < kSeats; ++s) {
      if (!seats_[s].taken) {
        TakeSeat(s, from, at, out);
        return;
      }
    }
    Close(from, close_code::kFull, out);
    return;
  }
  if (hello) {
    Close(from, close_code::kOrder, out);
    SeatGone(seat, at, out);
    return;
  }
  if (const auto* play = std::get_if<PlayMessage>(&message)) {
    Play(seat, *play, at, out);
  } else if (const auto* ping = std::get_if<PingMessage>(&message)) {
    Send(from, WritePong({ping->seq}), out);
  } else if (const auto* away = std::get_if<AwayMessage>(&message)) {
    Seat& s = seats_[seat];
    // A repeated report changes nothing; otherwise a second "away" would restart the grace time
    // and a second "back" would be broadcast again.
    if (away->on == s.hidden) return;
    s.hidden = away->on;
    if (away->on) {
      BecameAway(seat, at, out);
    } else {
      CameBack(seat, at, out);
    }
  } else {
    Again(seat, at, out);
  }
}

// --- seats -----------------------------------------------------------------------

bool Room::Away(int seat) const {
  const Seat& s = seats_[seat];
  // A seat nobody has taken yet is not away, although it has no connection either.
  return s.taken && (!s.connection || s.hidden);
}

void Room::TakeSeat(int seat, ConnectionId from, Millis at, RoomOutput& out) {
  Seat& s = seats_[seat];
  const bool returning = s.taken;
  // Read before the connection and the hidden flag are overwritten, since Away depends on both.
  const bool wasAway = Away(seat);
  if (s.connection) Close(*s.connection, close_code::kReplaced, out);
  if (!returning) {
    s.taken = true;
    s.token = random_.NewToken();
  }
  s.connection = from;
  s.hidden = false;
  Send(from, WriteRoom({code_, seat, s.token}), out);
  if (!returning) {
    if (seat == 0) {
      Broadcast({StateEvent::Join}, at, out);
    } else {
      StartDeal(StateEvent::Join, at, out);
      // Seat 0 may have hidden itself while it waited, when BecameAway had nobody to tell. Now
      // that a deal runs, the call is made again so that the match freezes and the grace time
      // starts.
      if (Away(0)) BecameAway(0, at, out);
    }
  } else if (wasAway) {
    CameBack(seat, at, out);
  } else {
    // Back on a new connection before the old one was found broken: nothing
    // stood still, but the new connection needs the state.
    Broadcast({StateEvent::Back}, at, out);
  }
}

void Room::SeatGone(int seat, Millis at, RoomOutput& out) {
  Seat& s = seats_[seat];
  // A seat that was hidden and then loses its connection was away already, so its grace time goes
  // on from the first moment instead of starting anew.
  const bool wasAway = Away(seat);
  s.connection.reset();
  s.hidden = false;
  if (phase_ == Phase::Wait && !seats_[1].taken) {
    // Nobody is left to play or to be told: the code is forgotten at once.
    End(RoomEnd::EmptyWait, ByeReason::Ended, close_code::kNormal, out);
    return;
  }
  if (!wasAway) BecameAway(seat, at, out);
}

void Room::BecameAway(int seat, Millis at, RoomOutput& out) {
  if (!seats_[OtherSeat(seat)].taken) return;  // waiting for a friend: nobody to tell, nothing to hold
  if (Away(OtherSeat(seat))) {
    End(RoomEnd::BothAway, ByeReason::Ended, close_code::kNormal, out);
    return;
  }
  // Only a running match is frozen; in Over the phase's timer goes on and the friend is merely
  // told. For example, a count step of 620 ms left after 200 ms keeps 420 ms in held_. Play has no
  // timer, so nothing is kept for it.
  if (MatchRunning()) {
    // The match stands still: what is left of the phase's timer is kept (a
    // return during the 3-2-1 keeps what was kept before it).
    if (deadline_) held_ = *deadline_ - at;
    deadline_.reset();
    resuming_ = false;
    frozen_ = true;
    awaySeat_ = seat;
    graceUntil_ = at + kGraceMs;
    graceTick_ = at + 1000;
  }
  Broadcast({StateEvent::Away}, at, out);
}

// Starts the 3-2-1 if the match was frozen for this seat; otherwise only the news is sent. Three
// steps of 620 ms pass, so the phase goes on 1860 ms after the return, and a held 420 ms then runs
// out at 2280 ms.
void Room::CameBack(int seat, Millis at, RoomOutput& out) {
  if (frozen_ && awaySeat_ == seat) {
    frozen_ = false;
    awaySeat_ = -1;
    resuming_ = true;
    resumeCount_ = 3;
    resumeAt_ = at + kCountStepMs;
  }
  Broadcast({StateEvent::Back}, at, out);
}

// --- time ------------------------------------------------------------------------

void Room::Advance(Millis now, RoomOutput& out) {
  // The room's time never goes back, even if a caller passes an earlier one. With a deal started
  // at 0 and the next call at 3300, the loop fires the intro's end at 2000 and count steps at 2620
  // and 3240, then stops because the next is due at 3860.
  now = std::max(now, now_);
  // Each timer fires at its own time, in order, however late the call.
  for (std::optional<Millis> at = NextWake(); at && *at <= now; at = NextWake()) {
    now_ = std::max(now_, *at);
    Fire(now_, out);
  }
  now_ = now;
}

// Handles one due timer. Each path must move its timer on, clear it or end the room, or the loop
// in Advance would fire it again without end.
void Room::Fire(Millis at, RoomOutput& out) {
  if (frozen_) {
    // Ticks come every second from the moment the seat went away, so 19 of them update the
    // friend's view and the twentieth, at 20000 ms, gives the walk-over.
    if (at >= graceUntil_) {
      WalkOver(OtherSeat(awaySeat_), at, out);
      return;
    }
    graceTick_ += 1000;
    Broadcast({StateEvent::None}, at, out);
    return;
  }
  if (resuming_) {
    if (--resumeCount_ == 0) {
      resuming_ = false;
      if (held_) deadline_ = at + *held_;
      held_.reset();
    } else {
      resumeAt_ += kCountStepMs;
    }
    Broadcast({StateEvent::Resume}, at, out);
    return;
  }
  // Cleared first, so that a timer remains only if the phase entered below sets one.
  deadline_.reset();
  switch (phase_) {
    case Phase::Wait:
      End(RoomEnd::WaitTimeout, ByeReason::Timeout, close_code::kNormal, out);
      return;
    case Phase::Intro:
      cardsOpen_ = true;
      StartCount(at, out);
      return;
    case Phase::Count:
      // The count is shown as 3, 2 and 1 for one step each, and the cards turn up when the 1 runs
      // out.
      if (count_ > 1) {
        --count_;
        deadline_ = at + kCountStepMs;
        Broadcast({StateEvent::Count}, at, out);
      } else {
        TurnUp(at, out);
      }
      return;
    case Phase::Result:
      if (walkOverWinner_ < 0 && deal_ < kDealsPerMatch) {
        StartDeal(StateEvent::Deal, at, out);
      } else {
        EndMatch(at, out);
      }
      return;
    case Phase::Over:
      End(RoomEnd::OverTimeout, ByeReason::Timeout, close_code::kNormal, out);
      return;
    case Phase::Play:
      return;  // play has no timer
  }
}

// --- the match -------------------------------------------------------------------

bool Room::MatchRunning() const {
  return phase_ == Phase::Intro || phase_ == Phase::Count || phase_ == Phase::Play || phase_ == Phase::Result;
}

// The 3-2-1 after a return looks like an ordinary count to the seats, while phase_ keeps the phase
// to go back to.
Phase Room::Shown() const { return resuming_ ? Phase::Count : phase_; }

void Room::StartDeal(StateEvent ev, Millis at, RoomOutput& out) {
  // Again sets deal_ back to 0 for a new match, while dealsDealt_ keeps counting over the room's
  // life.
  ++deal_;
  ++dealsDealt_;
  // Dealt now, shown when the intro is over: a walk-over in the intro finds the
  // friend holding its whole deal.
  DealFriendCards(table_, [this] { return random_.NextUnit(); });
  cardsOpen_ = false;
  for (Seat& s : seats_) s.lockUntil = 0;
  phase_ = Phase::Intro;
  deadline_ = at + kIntroMs;
  Broadcast({ev}, at, out);
}

void Room::StartCount(Millis at, RoomOutput& out) {
  phase_ = Phase::Count;
  count_ = 3;
  deadline_ = at + kCountStepMs;
  Broadcast({StateEvent::Count}, at, out);
}

// Turns up a card from each deck. If that uses up the decks, the deal ends by the final count, for
// which the seat passed is not used; otherwise play opens. The turn-up is broadcast before the
// stalemate check, so the seats see the new piles even when another count follows at once.
void Room::TurnUp(Millis at, RoomOutput& out) {
  count_ = 0;
  if (FriendTurnUp(table_)) {
    EndDeal(FriendDealResult(table_.state, FriendEnd::FinalCount, 0), at, out);
    return;
  }
  phase_ = Phase::Play;
  Broadcast({StateEvent::TurnUp}, at, out);
  CountIfStalemate(at, out);
}

void Room::CountIfStalemate(Millis at, RoomOutput& out) {
  if (Stalemate(table_.state)) StartCount(at, out);
}

// The checks run from the cheapest refusal to the judgement, and the table changes only after all
// have passed. Only a wrong play locks the seat; one refused for the phase, an active lock or
// staleness costs nothing more.
void Room::Play(int seat, const PlayMessage& play, Millis at, RoomOutput& out) {
  Seat& s = seats_[seat];
  auto refuse = [&](Refusal why) { Send(*s.connection, WriteRefused({play.seq, why}), out); };
  if (phase_ != Phase::Play || frozen_ || resuming_) return refuse(Refusal::Phase);
  if (at < s.lockUntil) return refuse(Refusal::Locked);
  const Remembered* seen = Recall(play.ver);
  PlayJudgement judgement = PlayJudgement::Wrong;  // a version too old, or never sent
  if (seen) {
    if (!seen->inPlay) return refuse(Refusal::Phase);
    // The play is judged first by the field the seat was looking at. A card that did not fit there
    // is Wrong; one that fitted then but no longer does, because the friend was quicker, is Stale.
    judgement = JudgePlay(table_.state, seen->field, seat, play.slot);
  }
  if (judgement == PlayJudgement::Wrong) {
    s.lockUntil = at + kLockMs;
    return refuse(Refusal::Wrong);
  }
  if (judgement == PlayJudgement::Stale) return refuse(Refusal::Stale);
  const PlayOutcome played = PlaySlot(table_, seat, play.slot);
  // Sent before the deal's end or a new count, so each seat sees the last card land first.
  Broadcast({StateEvent::Play, seat, play.slot, played.pile, play.seq}, at, out);
  if (played.playedOut) {
    EndDeal(FriendDealResult(table_.state, FriendEnd::PlayedOut, seat), at, out);
  } else {
    CountIfStalemate(at, out);
  }
}

void Room::EndDeal(DealResult result, Millis at, RoomOutput& out) {
  // A draw has a negative winner, which must not be used as an index and adds to neither total.
  if (result.winner >= 0) totals_[result.winner] += result.score;
  lastResult_ = result;
  phase_ = Phase::Result;
  deadline_ = at + kResultMs;
  Broadcast({StateEvent::End}, at, out);
}

void Room::EndMatch(Millis at, RoomOutput& out) {
  phase_ = Phase::Over;
  again_ = {};
  deadline_ = at + kOverLimitMs;
  Broadcast({StateEvent::End}, at, out);
}

int Room::MatchWinner() const {
  // A walk-over decides the match whatever the totals, so the seat that stayed wins even when
  // behind.
  if (walkOverWinner_ >= 0) return walkOverWinner_;
  if (totals_[0] == totals_[1]) return -1;
  return totals_[0] > totals_[1] ? 0 : 1;
}

// Runs result, match end and room end in one go: a connected seat gets both states and then the
// bye. The timers set on the way never fire, since End clears the last of them.
void Room::WalkOver(int present, Millis at, RoomOutput& out) {
  frozen_ = false;
  held_.reset();
  walkOverWinner_ = present;
  // A deal in progress is the present seat's, scored by what the friend still
  // holds; in a result the deal has been scored already.
  DealResult result{present, 0};
  if (phase_ != Phase::Result) result = FriendDealResult(table_.state, FriendEnd::WalkOver, present);
  EndDeal(result, at, out);
  EndMatch(at, out);
  End(RoomEnd::WalkOver, ByeReason::WalkOver, close_code::kNormal, out);
}

void Room::Again(int seat, Millis at, RoomOutput& out) {
  // Votes count only in Over and once per seat.
  if (phase_ != Phase::Over || again_[seat] || walkOverWinner_ >= 0) return;
  again_[seat] = true;
  if (!again_[OtherSeat(seat)]) {
    Broadcast({StateEvent::Again}, at, out);
    return;
  }
  totals_ = {};
  again_ = {};
  deal_ = 0;
  lastResult_ = {};
  StartDeal(StateEvent::Deal, at, out);
  // A seat may have voted and then gone away while no match was running, so the new match has to
  // be frozen for it here. Both cannot be away, as that would have ended the room.
  for (int s = 0; s < kSeats; ++s) {
    if (Away(s)) BecameAway(s, at, out);
  }
}

void Room::End(RoomEnd how, ByeReason why, int closeCode, RoomOutput& out) {
  for (Seat& s : seats_) {
    if (!s.connection) continue;
    Send(*s.connection, WriteBye({why}), out);
    Close(*s.connection, closeCode, out);
    // With the connection forgotten, a later report of its loss finds no seat.
    s.connection.reset();
  }
  ended_ = how;
  deadline_.reset();
  frozen_ = resuming_ = false;
}

// --- what the seats are told -----------------------------------------------------

const Room::Remembered* Room::Recall(std::int64_t version) const {
  // With version_ at 40 and 32 kept, versions 9 to 40 are found; 8 shares its place in memory_
  // with 40 and has been overwritten. The lower bound also keeps a negative number from becoming
  // an index.
  if (version < 1 || version > version_ || version <= version_ - kRememberedVersions) return nullptr;
  const Remembered& r = memory_[static_cast<std::size_t>(version % kRememberedVersions)];
  return r.version == version ? &r : nullptr;
}

// Every change the seats are told of gets a new version, the same for both. It is remembered
// before it is sent, along with whether plays were open, so that Recall can find it when a play
// names it.
void Room::Broadcast(const Change& change, Millis at, RoomOutput& out) {
  ++version_;
  Remembered& r = memory_[static_cast<std::size_t>(version_ % kRememberedVersions)];
  r.version = version_;
  r.inPlay = phase_ == Phase::Play && !frozen_ && !resuming_;
  r.field = RememberField(table_.state);
  for (int seat = 0; seat < kSeats; ++seat) {
    if (seats_[seat].connection) Send(*seats_[seat].connection, WriteState(StateFor(seat, change, at)), out);
  }
}

// Builds the state from one seat's side: its own cards and totals come first, and winner, player
// and pile are turned to match. Result and score are left out during a return's 3-2-1, since the
// phase shown is then Count.
StateFrame Room::StateFor(int seat, const Change& change, Millis at) const {
  const int other = OtherSeat(seat);
  StateFrame f;
  f.ver = version_;
  f.phase = Shown();
  f.deal = deal_;
  if (cardsOpen_) {
    const SeatView v = ViewOf(table_, seat);
    f.you = v.you;
    f.opp = v.opp;
    for (int p = 0; p < 2; ++p) f.piles[p] = {v.piles[p].card, v.piles[p].owner};
    f.decks = v.decks;
  } else if (deal_ > 0) {
    f.decks = {kDeckCards, kDeckCards};  // a deal not yet open: nothing of it is shown
  }
  if (f.phase == Phase::Count) f.count = resuming_ ? resumeCount_ : count_;
  f.friendState = !seats_[other].taken ? kFriendNone : Away(other) ? kFriendAway : kFriendHere;
  // Rounded up to whole seconds: 20000 ms left gives 20, and 1 ms left still gives 1.
  if (frozen_ && awaySeat_ == other) f.grace = static_cast<int>((graceUntil_ - at + 999) / 1000);
  f.lock = static_cast<int>(std::max<Millis>(0, seats_[seat].lockUntil - at));
  if (f.phase == Phase::Result) {
    f.winner = WinnerFor(seat, lastResult_.winner);
    f.score = lastResult_.score;
  } else if (f.phase == Phase::Over) {
    f.winner = WinnerFor(seat, MatchWinner());
  }
  f.totals = {totals_[seat], totals_[other]};
  f.again = {again_[seat] ? 1 : 0, again_[other] ? 1 : 0};
  f.ev = change.ev;
  if (change.ev == StateEvent::Play) {
    f.by = change.by == seat ? 0 : 1;
    f.slot = change.slot;
    f.pile = ViewPile(seat, change.pile);
    // The number comes from the player's own message, so only that seat gets it back.
    if (change.by == seat) f.seq = change.seq;
  }
  return f;
}

void Room::Send(ConnectionId to, std::string text, RoomOutput& out) const {
  out.frames.push_back({to, std::move(text)});
}

// Only queues the close. The seat still holds the connection, so the caller must clear or replace
// it, as SeatGone, TakeSeat and End do.
void Room::Close(ConnectionId who, int code, RoomOutput& out) const { out.closes.push_back({who, code}); }

}  // namespace tq::room
