// Headless games and one in-process room on a single virtual time line: the game against a friend played in a test.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <queue>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "room_support/room_driver.h"

namespace tq::test {

// Each game runs on a thread of its own, but only one of them, or the room, at
// a time, in the order of their ticks (games and frames due at the same tick:
// the frames first, then the games in the order they were added). A game's
// clock starts at tick 0 with the world's, and moves only in its sleeps, which
// wait for the world to reach their end; a wait of its link ends when a frame
// arrives. So a run is the same on any machine, however loaded.
class FriendWorld final {
 public:
  struct Options {
    std::uint64_t seed = 1;        // the room's deals and tokens, and the jitter
    std::uint32_t latencyMs = 0;   // one way, each frame, each direction
    std::uint32_t jitterMs = 0;    // +/- on the latency, the order of a direction kept
  };
  explicit FriendWorld(Options options);
  FriendWorld();
  ~FriendWorld();
  FriendWorld(const FriendWorld&) = delete;
  FriendWorld& operator=(const FriendWorld&) = delete;

  // A game in the world: its platform's link goes over the world's network,
  // and `body` runs inside hp.run (its clock must start at tick 0; a game
  // that is to come later sleeps first). `onPoll`, if any, is called on the
  // game's thread at the start of each wait of its link: the screen is whole
  // then, between two steps of the game; `onSleep` at the end of each of its
  // other sleeps. Returns the game's number. Before run().
  int add(platform::HeadlessPlatform& hp, std::function<void()> body, std::function<void()> onPoll = {},
          std::function<void()> onSleep = {});

  // Runs every game on its thread until each has ended (a stop, an exit).
  void run();

  // A game's connection breaks, at its current tick, without a close (the
  // process killed): called on that game's thread (a probe). Its link learns
  // nothing of it; the room loses the seat.
  void cut(int game);
  // A game's network goes, at its current tick (called on its thread): the
  // room loses the connection at once, the game's link hears of it
  // (kLinkLost) `noticeAfterMs` later, as a keep-alive would find it, and
  // the game's connections fail (kLinkLost) until `downForMs` from now.
  void lose(int game, std::uint32_t downForMs, std::uint32_t noticeAfterMs = 0);
  // The server stops at tick t: a bye and a close to every connection.
  void stopServerAt(std::int64_t t);
  // The server is killed at tick t: every connection breaks without a word
  // (kLinkLost), and its machine refuses every new one (kLinkRefused).
  void killServerAt(std::int64_t t);
  // Calls `f` with the room when the world reaches tick t, before the games
  // due then (to set up a deal: room_support/room_internals.h). Before run().
  void at(std::int64_t t, std::function<void(room::RoomDriver&)> f);

  // The frames a game sent, with the ticks it sent them at (read after run()).
  struct Sent {
    std::int64_t at;
    std::string text;
  };
  const std::vector<Sent>& sent(int game) const;
  // The frames that reached a game's link, with the ticks they arrived at.
  const std::vector<Sent>& received(int game) const;
  // The ticks a game opened its connections at, each with the address.
  const std::vector<Sent>& opened(int game) const;

  room::RoomDriver& driver() { return driver_; }
  const std::string& code() const { return code_; }

 private:
  class Net;
  struct Game;
  struct Item {
    std::int64_t at = 0;
    std::uint64_t order = 0;
    enum class Kind { Connect, ToRoom, Drop, ToGame, Opened, Closed, StopServer, KillServer, Call } kind = Kind::ToRoom;
    int game = -1;
    std::uint64_t connection = 0;  // which of the game's connections it belongs to
    std::string text;
    int code = 0;
    std::function<void(room::RoomDriver&)> call;
    bool operator>(const Item& o) const { return at != o.at ? at > o.at : order > o.order; }
  };

  // On a game's thread: it waits until `until`, or a link event (onLink).
  std::int64_t block(int game, std::int64_t until, bool onLink);
  void dispatch();  // with mutex_ held: runs the world's items, then hands the turn on
  void process(const Item& item);
  void collect();   // the room's frames and closes to the games, in flight
  void push(Item item, bool toRoom);
  void enqueue(Item item);  // with mutex_ held: at item.at, after every item queued before it for that time
  std::int64_t arrival(int game, bool toRoom);

  Options options_;
  room::RoomDriver driver_;
  std::string code_;
  std::vector<std::unique_ptr<Game>> games_;
  std::mutex mutex_;
  std::condition_variable turn_;
  std::atomic<int> running_{-1};  // the game whose turn it is; -1: the world's, or nobody's
  static constexpr int kSpins = 200;
 public:
  std::uint64_t switches_ = 0;  // turns handed from one game to another
 private:
  std::int64_t now_ = 0;
  std::uint64_t order_ = 0;
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> items_;
  std::uint64_t jitterState_;
  bool killed_ = false;
};

}  // namespace tq::test
