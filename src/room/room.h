// One room of the friend game as a state machine without I/O: its seats' events and the time in, frames and closes out.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "room/protocol.h"
#include "rules/friend_rules.h"

namespace tq::room {

// A connection, as the caller numbers them: unique for the room's lifetime.
using ConnectionId = std::uint64_t;

// Milliseconds of a steady clock (any origin; never going back).
using Millis = std::int64_t;

// The room's times (docs/FRIEND.md).
inline constexpr Millis kIntroMs = 2000;        // the deal's number shown
inline constexpr Millis kCountStepMs = 620;     // each of 3, 2, 1
inline constexpr Millis kLockMs = 1000;         // a seat's keys after a wrong key
inline constexpr Millis kResultMs = 5000;       // a deal's result, before the next deal or the match's end
inline constexpr Millis kGraceMs = 20000;       // a seat away, before the walk-over
inline constexpr Millis kWaitLimitMs = 600000;  // nobody joined
inline constexpr Millis kOverLimitMs = 300000;  // a match over and no new one begun

inline constexpr int kDealsPerMatch = 5;
// The states a play may be judged against: the last this many versions.
inline constexpr int kRememberedVersions = 32;

// Where the room's randomness comes from: the server's is the operating
// system's (secure_random.h); tests give a seeded one.
class RoomRandom {
 public:
  virtual ~RoomRandom() = default;
  // A number in [0, 1), for the shuffle.
  virtual double NextUnit() = 0;
  // A resume token: 32 lowercase hex digits.
  virtual std::string NewToken() = 0;
};

// What the caller does after an event: send each frame (in this order) to its
// connection, then close each connection of `closes` with its code. A closed
// connection is forgotten by the room; reporting it lost later does nothing.
struct RoomOutput {
  struct Frame {
    ConnectionId to = 0;
    std::string text;
  };
  struct Close {
    ConnectionId who = 0;
    int code = 0;
  };
  std::vector<Frame> frames;
  std::vector<Close> closes;
};

// How a room ended, for the server's one log line.
enum class RoomEnd { NotEnded, WaitTimeout, OverTimeout, WalkOver, BothAway, EmptyWait, Stopped };
std::string_view RoomEndName(RoomEnd how);

class Room {
 public:
  // `random` must outlive the room. `now` starts the wait for a friend. A room
  // is made for the connection that takes its seat 0: when that connection's
  // first frame takes no seat, or it is lost before, the room ends at once.
  Room(std::string code, RoomRandom& random, Millis now);

  // A text frame that arrived on a connection to this room (on /new or
  // /room/CODE): parsed and refused as the protocol says (a first frame must
  // be a hello), then handed to Hello or Message. The server and the tests
  // drive the room through this.
  RoomOutput Frame(ConnectionId from, std::string_view text, Millis now);

  // A parsed hello on a connection the room does not know yet: without a token
  // it takes the free seat (seat 0 in a room just made, then seat 1), with one
  // it takes that seat back.
  RoomOutput Hello(ConnectionId from, const HelloMessage& hello, Millis now);

  // A parsed message on a connection that holds a seat (a hello there is
  // refused, 4002, as is anything but a hello on a connection without one).
  RoomOutput Message(ConnectionId from, const ClientMessage& message, Millis now);

  // The connection is gone (closed by the client, broken, or closed by the
  // server for a limit of its own). A connection the room closed itself (in a
  // RoomOutput) is gone already: the caller gives the room nothing more of it.
  RoomOutput Lost(ConnectionId from, Millis now);

  // The time has come for NextWake (or later): the room's timers that are due.
  RoomOutput Wake(Millis now);

  // The server is stopping: a bye to every connection, closed with 1001.
  RoomOutput Stop(Millis now);

  // When the room next needs Wake; nothing when it waits for its seats alone.
  std::optional<Millis> NextWake() const;

  // The room has ended: its code is forgotten, its connections closed.
  bool Ended() const { return ended_ != RoomEnd::NotEnded; }
  RoomEnd EndedHow() const { return ended_; }

  const std::string& Code() const { return code_; }
  // The seat a connection holds, or -1.
  int SeatOf(ConnectionId c) const;
  // The deals dealt so far, over every match of the room.
  int DealsDealt() const { return dealsDealt_; }

  // Read views, for tests.
  const FriendTable& Table() const { return table_; }
  bool CardsOpen() const { return cardsOpen_; }

 private:
  friend class RoomInternals;  // the tests' one door in (tools/room_support/room_internals.h)

  struct Seat {
    bool taken = false;
    std::optional<ConnectionId> connection;
    bool hidden = false;  // said away while still connected
    std::string token;
    Millis lockUntil = 0;
  };
  // A version sent, and what a play at it is judged against.
  struct Remembered {
    std::int64_t version = 0;
    bool inPlay = false;
    FieldMemory field;
  };
  // What made a state, besides the table: the event, and a play's details.
  struct Change {
    StateEvent ev = StateEvent::None;
    int by = -1;
    int slot = -1;
    Pile pile = Pile::None;
    std::int64_t seq = -1;
  };

  bool Away(int seat) const;
  bool MatchRunning() const;
  Phase Shown() const;
  void Advance(Millis now, RoomOutput& out);
  void Fire(Millis at, RoomOutput& out);
  void Broadcast(const Change& change, Millis at, RoomOutput& out);
  StateFrame StateFor(int seat, const Change& change, Millis at) const;
  int MatchWinner() const;
  void Send(ConnectionId to, std::string text, RoomOutput& out) const;
  void Close(ConnectionId who, int code, RoomOutput& out) const;
  void End(RoomEnd how, ByeReason why, int closeCode, RoomOutput& out);
  void Dispatch(ConnectionId from, int seat, const ClientMessage& message, Millis at, RoomOutput& out);
  void TakeSeat(int seat, ConnectionId from, Millis at, RoomOutput& out);
  void SeatGone(int seat, Millis at, RoomOutput& out);
  void BecameAway(int seat, Millis at, RoomOutput& out);
  void CameBack(int seat, Millis at, RoomOutput& out);
  void StartDeal(StateEvent ev, Millis at, RoomOutput& out);
  void StartCount(Millis at, RoomOutput& out);
  void TurnUp(Millis at, RoomOutput& out);
  void CountIfStalemate(Millis at, RoomOutput& out);
  void Play(int seat, const PlayMessage& play, Millis at, RoomOutput& out);
  void EndDeal(DealResult result, Millis at, RoomOutput& out);
  void EndMatch(Millis at, RoomOutput& out);
  void WalkOver(int present, Millis at, RoomOutput& out);
  void Again(int seat, Millis at, RoomOutput& out);
  const Remembered* Recall(std::int64_t version) const;

  std::string code_;
  RoomRandom& random_;
  Millis now_;
  std::array<Seat, kSeats> seats_{};
  FriendTable table_{};
  // The phase of the match; while a seat is away it stands still, and the
  // 3-2-1 of a seat's return is shown before it goes on.
  Phase phase_ = Phase::Wait;
  bool cardsOpen_ = false;
  int deal_ = 0;
  int count_ = 0;
  std::optional<Millis> deadline_;  // the phase's timer, while it runs
  std::optional<Millis> held_;      // what was left of it, while it stands still
  bool frozen_ = false;
  int awaySeat_ = -1;
  Millis graceUntil_ = 0;
  Millis graceTick_ = 0;
  bool resuming_ = false;
  int resumeCount_ = 0;
  Millis resumeAt_ = 0;
  std::array<int, kSeats> totals_{};
  std::array<bool, kSeats> again_{};
  DealResult lastResult_{};
  int walkOverWinner_ = -1;
  std::int64_t version_ = 0;
  std::array<Remembered, kRememberedVersions> memory_{};
  int dealsDealt_ = 0;
  RoomEnd ended_ = RoomEnd::NotEnded;
};

}  // namespace tq::room
