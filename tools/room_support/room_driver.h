// A room driven in-process for tests and tools: connections, virtual time, client frames in and server frames out as text.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "room/room.h"

namespace tq::room {

// A RoomRandom from a seed (splitmix64): the same seed gives the same deals
// and tokens. For tests only; a server uses SecureRandom.
class SeededRandom final : public RoomRandom {
 public:
  explicit SeededRandom(std::uint64_t seed) : state_(seed) {}
  double NextUnit() override;
  std::string NewToken() override;
  std::uint64_t NextBits();

 private:
  std::uint64_t state_;
};

// One room and the connections to it, as the server would drive it, on a
// virtual clock that starts at 0 and moves only when told. Frames a
// connection receives wait in its inbox until taken; closes are kept.
class RoomDriver {
 public:
  explicit RoomDriver(std::uint64_t seed = 1, std::string code = "A23456789AB");
  // With randomness of the caller's own, which must outlive the driver.
  explicit RoomDriver(RoomRandom& random, std::string code = "A23456789AB");

  // A new connection to the room (not yet seated: its first frame must be a hello).
  ConnectionId Connect();
  // Connect and send a hello (with the token, if any); returns the connection.
  ConnectionId Join(std::optional<std::string> token = std::nullopt);

  // A client frame on an open connection (ignored once it is closed).
  void Send(ConnectionId c, std::string_view text);
  // The connection breaks without a close frame.
  void Drop(ConnectionId c);
  // The server stops.
  void Stop();

  // Moves the clock to `t` (never back), waking the room at each time it asked for on the way.
  void AdvanceTo(Millis t);
  void Advance(Millis ms) { AdvanceTo(now_ + ms); }
  Millis Now() const { return now_; }

  // The frames received since the last Take, oldest first.
  std::vector<std::string> Take(ConnectionId c);
  // Every frame a connection received, oldest first (Take does not empty it).
  const std::vector<std::string>& Received(ConnectionId c) const;
  // The close code the connection was closed with, if it was.
  std::optional<int> ClosedWith(ConnectionId c) const;
  bool Open(ConnectionId c) const;

  Room& room() { return room_; }
  const Room& room() const { return room_; }

  // Called for every frame as it is sent, with the room as it stands then
  // (tests check what each frame may show against the table). The driver wakes
  // the room at every time it asked for, one by one, so a batch of frames never
  // spans two tables.
  using Watcher = std::function<void(const Room& room, ConnectionId to, const std::string& text)>;
  void Watch(Watcher watcher) { watcher_ = std::move(watcher); }

 private:
  struct Connection {
    std::vector<std::string> received;
    std::size_t taken = 0;
    std::optional<int> closed;
  };
  void Apply(RoomOutput out);

  SeededRandom seeded_;
  RoomRandom& random_;
  Room room_;
  Millis now_ = 0;
  ConnectionId next_ = 1;
  std::map<ConnectionId, Connection> connections_;
  Watcher watcher_;
};

}  // namespace tq::room
