// The game against a friend: one session over the link, from the connection to the end of the room, on the game's LCD.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "friend/friend_screen.h"
#include "input/beeper.h"
#include "input/keyboard.h"
#include "lcd/lcd_screen.h"
#include "platform/platform.h"

namespace tq::friends {

// What the command line asked for.
struct FriendStart {
  std::string server;  // canonical (friend_address.h)
  std::string code;    // empty: make a room
  std::string token;   // with a code: take that seat of the room back (32 hex digits; else none)
};

// How a session ended.
enum class FriendEnd {
  Left,      // the player left after a match (key 4)
  Ended,     // the room ended: after a match, a walk-over, or the server's stop
  Refused,   // no seat: no such room, a full one, no server
  Lost,      // the connection broke
};

class FriendGame {
 public:
  FriendGame(platform::Platform& p, LcdScreen& lcd, Keyboard& keyboard, Beeper& beeper);

  // Connects, plays as the server says until the room or the connection ends,
  // shows why on the LCD and returns; the program's title screen follows.
  FriendEnd run(const FriendStart& start);

  // Told the room's link once the room has been made (seat 0), for the
  // friend: main prints it.
  std::function<void(const std::string& link)> onRoomLink;

  // Read views for tests and tools, on the game thread between steps.
  const std::optional<platform::FriendState>& lastState() const { return last_; }
  const std::string& code() const { return code_; }
  const std::string& token() const { return token_; }
  int seat() const { return seat_; }
  Shown shown() const { return screen_.shown(); }
  // Making a lost connection again (OFFLINE on the LCD).
  bool reconnecting() const { return reconnecting_; }

  // The times it keeps on its own clock, ms.
  static constexpr std::uint32_t kPollMs = 5;             // a key's poll, as in the game's play loop
  static constexpr std::uint32_t kResultMs = 2000;        // the result message, before the scores
  static constexpr std::uint32_t kLockMs = 1000;          // a wrong key's lock
  static constexpr std::uint32_t kLateMs = 800;           // the mark of a play the friend was first to
  static constexpr std::uint32_t kEndLineMs = 3000;       // why the game ended, before the title
  static constexpr std::uint32_t kFriendLeftMs = 5000;    // the match's end after the friend has gone
  // A connection lost during a match is made again, with the seat's token,
  // for as long as the server keeps a lost seat (its grace); the tries begin
  // at once and then wait longer each time, up to kRetryMaxMs.
  static constexpr std::uint32_t kReconnectGraceMs = 20000;
  static constexpr std::uint32_t kRetryFirstMs = 250;
  static constexpr std::uint32_t kRetryMaxMs = 2000;

 private:
  // What the loop does with one event; false when the session has ended.
  bool onEvent(const platform::LinkEvent& e);
  void onFrame(const platform::ServerFrame& f);
  void onState(const platform::FriendState& s);
  void onKey(int slot);
  void onTimers();
  void showMarks();
  FriendEnd closed(int code);
  // A connection that ended with `code`: nothing when it is made again, else
  // the close code the session ends with.
  std::optional<int> lost(int code);
  void retry(platform::Tick now);
  FriendEnd leave();
  void hold(std::uint32_t ms);
  void send(const std::string& text) { p_.link.send(text); }

  platform::Platform& p_;
  Keyboard& keyboard_;
  FriendScreen screen_;
  FriendStart start_;
  std::optional<platform::FriendState> last_;
  std::string code_;
  std::string token_;
  int seat_ = -1;
  bool opened_ = false;
  std::optional<platform::FriendBye> bye_;
  int seq_ = 0;
  // The key latch, as the game's: a held key plays once.
  int latch_ = 0;
  int selected_ = 0;
  bool resuming_ = false;
  platform::Tick lockUntil_ = 0;
  bool locked_ = false;
  platform::Tick lateUntil_ = 0;
  bool late_ = false;
  platform::Tick resultAt_ = 0;
  bool resultPending_ = false;  // the result message waits before the next screen
  std::optional<FriendEnd> end_;
  bool linkGiven_ = false;  // onRoomLink told
  // Reconnecting: until graceEnd_, a try at retryAt_ (one at a time), each
  // wait twice the last.
  bool reconnecting_ = false;
  bool trying_ = false;
  platform::Tick graceEnd_ = 0;
  platform::Tick retryAt_ = 0;
  std::uint32_t retryMs_ = 0;
};

}  // namespace tq::friends
