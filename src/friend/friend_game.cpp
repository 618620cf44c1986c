// The game against a friend: one session over the link, from the connection to the end of the room, on the game's LCD.
#include "friend/friend_game.h"

#include <algorithm>
#include <cstdint>

#include "friend/friend_address.h"
#include "rules/rules.h"

namespace tq::friends {

namespace {

using platform::FriendPhase;
using platform::FriendState;
using platform::LinkEvent;
using platform::ServerFrame;

// t has come (ticks wrap at 32 bits).
bool Reached(platform::Tick now, platform::Tick t) { return static_cast<std::int32_t>(now - t) >= 0; }

constexpr int kLeaveSlot = kOpenSlots - 1;  // the key 4 at the match's end
constexpr int kTopSeq = 2147483647;

// A resume token as the server gives it: 32 hex digits, nothing to escape in a frame.
bool Token(const std::string& t) {
  if (t.size() != 32) return false;
  for (char c : t) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

bool FriendAway(const FriendState& s) { return s.friendHere == 2; }

// The grace the away mark counts down (-1: no mark): after the match the
// friend away is gone for good, and no grace runs.
int AwayGrace(const FriendState& s) { return FriendAway(s) && s.phase != FriendPhase::Over ? s.grace : -1; }

// The state tells of a play, with all of where it went.
bool TellsOfPlay(const FriendState& s) {
  return s.ev == platform::FriendCause::Play && s.by >= 0 && s.slot >= 0 && s.pile >= 0;
}

}  // namespace

FriendGame::FriendGame(platform::Platform& p, LcdScreen& lcd, Keyboard& keyboard, Beeper& beeper)
    : p_(p), keyboard_(keyboard), screen_(lcd, beeper) {}

FriendEnd FriendGame::run(const FriendStart& start) {
  start_ = start;
  code_ = start.code;
  token_ = start.token;
  screen_.waiting("");
  p_.link.open(LinkUrl(start.server, start.code));
  for (;;) {
    while (std::optional<LinkEvent> e = p_.link.next()) {
      if (!onEvent(*e)) return leave();
    }
    if (end_) {
      p_.link.close();
      return leave();
    }
    onTimers();
    const Text key = keyboard_.readKey();
    if (TextEquals(key, "")) {
      latch_ = -1;
    } else if (latch_ != selected_) {
      selected_ = static_cast<int>(SlotForKey(key));
      latch_ = selected_;
      onKey(selected_);
    }
    p_.link.wait(kPollMs);
  }
}

bool FriendGame::onEvent(const LinkEvent& e) {
  switch (e.type) {
    case LinkEvent::Type::Opened:
      opened_ = true;
      send(!Token(token_) || code_.empty() ? R"({"t":"hello","v":1})"
                                           : R"({"t":"hello","v":1,"token":")" + token_ + "\"}");
      return true;
    case LinkEvent::Type::Frame:
      onFrame(e.frame);
      return true;
    case LinkEvent::Type::Closed:
      if (const std::optional<int> final = lost(e.code)) {
        end_ = closed(*final);
        return false;
      }
      return true;
  }
  return true;
}

void FriendGame::onFrame(const ServerFrame& f) {
  const platform::Tick now = p_.clock.tickCount();
  switch (f.type) {
    case ServerFrame::Type::Room:
      code_ = f.code;
      seat_ = f.seat;
      token_ = f.token;
      if (start_.code.empty() && onRoomLink && !linkGiven_) onRoomLink(RoomLink(start_.server, code_));
      linkGiven_ = true;
      if (!last_ || last_->phase == FriendPhase::Wait) screen_.waiting(code_);
      break;
    case ServerFrame::Type::State:
      if (reconnecting_) {
        // The seat is back: its first state draws what changed meanwhile.
        reconnecting_ = false;
        trying_ = false;
        screen_.offline(-1);
      }
      onState(f.state);
      break;
    case ServerFrame::Type::Refused:
      if (f.why == platform::FriendRefusal::Wrong) {
        locked_ = true;
        lockUntil_ = now + kLockMs;
      } else if (f.why == platform::FriendRefusal::Stale) {
        late_ = true;
        lateUntil_ = now + kLateMs;
      }
      showMarks();
      break;
    case ServerFrame::Type::Pong:
      break;
    case ServerFrame::Type::Bye:
      bye_ = f.bye;
      break;
  }
}

void FriendGame::onState(const FriendState& s) {
  const platform::Tick now = p_.clock.tickCount();
  last_ = s;
  const Shown shown = screen_.shown();
  switch (s.phase) {
    case FriendPhase::Wait:
      if (shown != Shown::Waiting) screen_.waiting(code_);
      break;
    case FriendPhase::Intro:
      if (shown != Shown::Intro || screen_.deal() != s.deal) screen_.intro(s.deal);
      break;
    case FriendPhase::Count:
      // A return's 3-2-1 (from its 3, the "back"), over whatever stood still.
      if (s.ev == platform::FriendCause::Resume || s.ev == platform::FriendCause::Back) resuming_ = true;
      if (shown == Shown::Field) {
        screen_.cards(s);
      } else if (!resuming_) {
        screen_.field(s);  // a deal's cards, before its first countdown
      }
      // The countdown's cell is free but where the match's end and the scores write.
      if (shown != Shown::Over && shown != Shown::Scores) screen_.countdown(s.count);
      break;
    case FriendPhase::Play:
      if (shown != Shown::Field) {
        screen_.field(s);
      } else if (TellsOfPlay(s)) {
        screen_.play(s);
      } else if (s.ev == platform::FriendCause::TurnUp) {
        screen_.turnUp(s);
      }
      screen_.cards(s);
      break;
    case FriendPhase::Result:
    case FriendPhase::Over:
      if (shown == Shown::Field) {
        // The deal's last play, then its result over the field for a while.
        if (TellsOfPlay(s)) screen_.play(s);
        screen_.cards(s);
        screen_.countdown(0);
        screen_.result(s.winner);
        resultAt_ = now;
        resultPending_ = true;
      } else if (!resultPending_) {
        // After the match the friend away is gone for good.
        if (s.phase == FriendPhase::Over) {
          screen_.over(s, FriendAway(s));
        } else if (shown != Shown::Scores && shown != Shown::Result) {
          screen_.scores(s);
        }
      }
      break;
  }
  if (s.phase != FriendPhase::Count) {
    resuming_ = false;
    screen_.countdown(0);
  }
  screen_.away(AwayGrace(s));
  locked_ = s.lock > 0;
  lockUntil_ = now + static_cast<platform::Tick>(s.lock);
  showMarks();
}

void FriendGame::onKey(int slot) {
  // Offline, a play would go with a version from before (or before the hello).
  if (!last_ || reconnecting_) return;
  if (last_->phase == FriendPhase::Play) {
    send(R"({"t":"play","slot":)" + std::to_string(slot) + R"(,"seq":)" + std::to_string(seq_) + R"(,"ver":)" +
         std::to_string(last_->ver) + "}");
    seq_ = seq_ == kTopSeq ? 0 : seq_ + 1;
  } else if (last_->phase == FriendPhase::Over && screen_.shown() == Shown::Over) {
    if (slot == kLeaveSlot) {
      end_ = FriendEnd::Left;
    } else if (last_->again[0] == 0) {
      send(R"({"t":"again"})");
    }
  }
}

void FriendGame::onTimers() {
  const platform::Tick now = p_.clock.tickCount();
  if (reconnecting_) retry(now);
  if (end_) return;
  const bool lockEnds = locked_ && Reached(now, lockUntil_);
  const bool lateEnds = late_ && Reached(now, lateUntil_);
  if (lockEnds || lateEnds) {
    if (lockEnds) locked_ = false;
    if (lateEnds) late_ = false;
    showMarks();
  }
  if (resultPending_ && Reached(now, resultAt_ + kResultMs)) {
    resultPending_ = false;
    if (last_ && last_->phase == FriendPhase::Over) {
      screen_.over(*last_, FriendAway(*last_));
    } else if (last_ && last_->phase == FriendPhase::Result) {
      screen_.scores(*last_);
    }
    if (last_) screen_.away(AwayGrace(*last_));
  }
}

void FriendGame::showMarks() { screen_.mark(locked_ ? Mark::Locked : late_ ? Mark::Late : Mark::None); }

void FriendGame::hold(std::uint32_t ms) { p_.clock.sleep(ms); }

FriendEnd FriendGame::leave() {
  // The title screen that follows ends at any key: not at the one still held.
  while (!TextEquals(keyboard_.readKey(), "")) p_.clock.sleep(kPollMs);
  return *end_;
}

std::optional<int> FriendGame::lost(int code) {
  const platform::Tick now = p_.clock.tickCount();
  if (reconnecting_) {
    // A try that failed: another, later, while the grace lasts; the server's
    // own answers (no such room, a refusal) and nothing listening are final.
    trying_ = false;
    if (code != platform::kLinkLost && code != 429) return code;
    if (Reached(now, graceEnd_)) return platform::kLinkLost;
    retryAt_ = now + retryMs_;
    retryMs_ = std::min(retryMs_ * 2, kRetryMaxMs);
    return std::nullopt;
  }
  // The server keeps a lost seat of a match that runs, and only for a broken
  // connection (or one it found silent): not before the friend came (the room
  // ends at once), not after the match, not after a bye or a close of its own.
  const bool inMatch = last_ && last_->phase != FriendPhase::Wait && last_->phase != FriendPhase::Over;
  const bool broke = code == platform::kLinkLost || code == 4008;
  if (!inMatch || !broke || bye_ || !Token(token_) || code_.empty() || p_.link.takesSeatBackItself()) {
    return code;
  }
  reconnecting_ = true;
  graceEnd_ = now + kReconnectGraceMs;
  retryAt_ = now;
  retryMs_ = kRetryFirstMs;
  retry(now);
  return std::nullopt;
}

void FriendGame::retry(platform::Tick now) {
  if (Reached(now, graceEnd_)) {
    p_.link.close();
    end_ = closed(platform::kLinkLost);
    return;
  }
  screen_.offline(static_cast<int>((graceEnd_ - now + 999) / 1000));
  if (trying_ || !Reached(now, retryAt_)) return;
  trying_ = true;
  p_.link.open(LinkUrl(start_.server, code_));
}

FriendEnd FriendGame::closed(int code) {
  using platform::FriendBye;
  // A match that has ended stays on the LCD a while: the walk-over's result,
  // or the totals when the room closed after them.
  const bool matchOver = last_ && last_->phase == FriendPhase::Over;
  if (matchOver && (bye_ == FriendBye::WalkOver || bye_ == FriendBye::Ended)) {
    if (resultPending_) {
      hold(kResultMs);
      resultPending_ = false;
    }
    screen_.over(*last_, true);
    hold(kFriendLeftMs);
    return FriendEnd::Ended;
  }
  std::string line = "CONNECTION LOST";
  FriendEnd end = FriendEnd::Lost;
  if (bye_ == FriendBye::Shutdown || code == 1001) {
    line = "THE SERVER STOPPED";
    end = FriendEnd::Ended;
  } else if (bye_ == FriendBye::Ended || bye_ == FriendBye::WalkOver) {
    line = "THE ROOM HAS ENDED";
    end = FriendEnd::Ended;
  } else if (bye_ == FriendBye::Timeout || code == 4008) {
    line = "TIMED OUT";
  } else if (code == platform::kLinkNotAvailable) {
    line = "NOT AVAILABLE HERE";
    end = FriendEnd::Refused;
  } else if (reconnecting_ && code == 404) {
    // Tried again after the server gave the seat up (or lost its rooms).
    line = "THE ROOM HAS ENDED";
    end = FriendEnd::Ended;
  } else if (reconnecting_ && code == 503) {
    line = "THE SERVER STOPPED";
    end = FriendEnd::Ended;
  } else if (code == platform::kLinkUntrusted) {
    line = "UNTRUSTED SERVER";
    end = FriendEnd::Refused;
  } else if (code == platform::kLinkRefused && !opened_) {
    line = "CANNOT REACH SERVER";
    end = FriendEnd::Refused;
  } else if (code == platform::kLinkRefused) {
    // (the connection lost, and nothing listens any more)
  } else if (code == 404) {
    line = "NO SUCH ROOM";
    end = FriendEnd::Refused;
  } else if (code == 429) {
    line = "TOO MANY TRIES";
    end = FriendEnd::Refused;
  } else if (code > 0 && code < 1000) {
    line = "REFUSED BY SERVER";
    end = FriendEnd::Refused;
  } else if (code == 4004) {
    line = "THE ROOM IS FULL";
    end = FriendEnd::Refused;
  } else if (code == 4003) {
    line = "NOT YOUR ROOM";
    end = FriendEnd::Refused;
  } else if (code == 4001) {
    line = "ANOTHER VERSION";
    end = FriendEnd::Refused;
  } else if (code == 4005) {
    line = "PLAYING ELSEWHERE";
  } else if (!opened_) {
    line = "CANNOT REACH SERVER";
    end = FriendEnd::Refused;
  }
  screen_.line(line);
  hold(kEndLineMs);
  return end;
}

}  // namespace tq::friends
