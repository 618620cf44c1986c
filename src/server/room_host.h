// One room on the network: the room's state machine, its connections and its
// wake-up timer, all on one strand of its own, so that a room needs no lock.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "connection.h"
#include "room/room.h"

namespace tq::server {

// The rooms' time: milliseconds of the steady clock since the server started,
// optionally running faster (tests shorten the rooms' waits with it).
class RoomClock {
 public:
  explicit RoomClock(int rate = 1) : rate_(rate), origin_(Clock::now()) {}
  room::Millis Now() const;
  // When the steady clock reaches room time `at`.
  Clock::time_point When(room::Millis at) const;

 private:
  int rate_;
  Clock::time_point origin_;
};

class RoomHost : public ConnectionOwner, public std::enable_shared_from_this<RoomHost> {
 public:
  // ended: called once on the room's strand when the room has ended, with
  // its log line's description.
  using EndedCallback = std::function<void(const std::string& code, const std::string& how, int deals)>;

  RoomHost(net::io_context& context, const RoomClock& clock, std::string code, room::RoomRandom& random,
           EndedCallback ended);

  const std::string& Code() const { return code_; }
  net::any_io_executor Strand() const { return strand_; }

  // SIGTERM: every seat told, every connection closed (1001). Any thread.
  void Stop();

  void OnOpen(const std::shared_ptr<Connection>& connection) override;
  void OnText(const std::shared_ptr<Connection>& connection, std::string_view text) override;
  void OnGone(const std::shared_ptr<Connection>& connection) override;

 private:
  void Apply(room::RoomOutput output);
  void ArmWake();
  void Finish(const std::string& how);

  net::strand<net::io_context::executor_type> strand_;
  const RoomClock& clock_;
  std::string code_;
  room::Room room_;
  net::steady_timer wake_;
  std::optional<room::Millis> armed_;
  std::map<room::ConnectionId, std::shared_ptr<Connection>> connections_;
  std::map<const Connection*, room::ConnectionId> ids_;
  room::ConnectionId next_id_ = 1;
  bool ever_seated_ = false;
  bool finished_ = false;
  EndedCallback ended_;
};

}  // namespace tq::server
