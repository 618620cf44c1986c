// Driving a room from its connections and its timer, and carrying out what it
// answers: frames to send, connections to close.
#include "room_host.h"

#include <boost/asio/post.hpp>

namespace tq::server {

room::Millis RoomClock::Now() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - origin_).count() * rate_;
}

Clock::time_point RoomClock::When(room::Millis at) const {
  return origin_ + std::chrono::milliseconds((at + rate_ - 1) / rate_);
}

RoomHost::RoomHost(net::io_context& context, const RoomClock& clock, std::string code, room::RoomRandom& random,
                   EndedCallback ended)
    : strand_(net::make_strand(context)),
      clock_(clock),
      code_(code),
      room_(std::move(code), random, clock.Now()),
      wake_(strand_),
      ended_(std::move(ended)) {}

void RoomHost::Stop() {
  net::post(strand_, [self = shared_from_this()] {
    if (self->finished_) return;
    self->Apply(self->room_.Stop(self->clock_.Now()));
    self->Finish("stopped");
  });
}

void RoomHost::OnOpen(const std::shared_ptr<Connection>& connection) {
  if (finished_) {
    // Ended between the lookup of its code and this upgrade: as if it never was.
    return connection->Close(room::close_code::kNormal);
  }
  auto id = next_id_++;
  connections_[id] = connection;
  ids_[connection.get()] = id;
}

void RoomHost::OnText(const std::shared_ptr<Connection>& connection, std::string_view text) {
  auto it = ids_.find(connection.get());
  if (it == ids_.end()) return;
  auto id = it->second;
  Apply(room_.Frame(id, text, clock_.Now()));
  if (room_.SeatOf(id) >= 0) {
    connection->MarkGreeted();
    ever_seated_ = true;
  }
}

void RoomHost::OnGone(const std::shared_ptr<Connection>& connection) {
  auto it = ids_.find(connection.get());
  if (it == ids_.end()) return;
  auto id = it->second;
  ids_.erase(it);
  connections_.erase(id);
  if (!finished_) Apply(room_.Lost(id, clock_.Now()));
  // A room whose maker left before saying hello has nobody to wait for.
  if (!finished_ && !ever_seated_ && connections_.empty()) Finish("no hello");
}

void RoomHost::Apply(room::RoomOutput output) {
  for (auto& frame : output.frames) {
    auto it = connections_.find(frame.to);
    if (it != connections_.end()) it->second->Send(std::make_shared<const std::string>(std::move(frame.text)));
  }
  for (const auto& close : output.closes) {
    auto it = connections_.find(close.who);
    if (it != connections_.end()) it->second->Close(static_cast<uint16_t>(close.code));
  }
  if (finished_) return;
  if (room_.Ended()) return Finish(std::string(room::RoomEndName(room_.EndedHow())));
  ArmWake();
}

void RoomHost::ArmWake() {
  auto next = room_.NextWake();
  if (next == armed_) return;
  armed_ = next;
  if (!next) {
    wake_.cancel();
    return;
  }
  wake_.expires_at(clock_.When(*next));
  wake_.async_wait([self = shared_from_this()](beast::error_code error) {
    if (error || self->finished_) return;
    self->armed_.reset();
    self->Apply(self->room_.Wake(self->clock_.Now()));
  });
}

void RoomHost::Finish(const std::string& how) {
  if (finished_) return;
  finished_ = true;
  wake_.cancel();
  // The room has closed what it held; a connection that never took a seat goes too.
  for (auto& [id, connection] : connections_) connection->Close(room::close_code::kNormal);
  if (ended_) ended_(code_, how, room_.DealsDealt());
}

}  // namespace tq::server
