// One room of the friend game: its seats, its phases and their timers, what each seat is told.
#include "room/room.h"

namespace tq::room {

std::string_view RoomEndName(RoomEnd) { return {}; }

Room::Room(std::string code, RoomRandom& random, Millis now) : code_(std::move(code)), random_(random), now_(now) {}
RoomOutput Room::Frame(ConnectionId, std::string_view, Millis) { return {}; }
RoomOutput Room::Hello(ConnectionId, const HelloMessage&, Millis) { return {}; }
RoomOutput Room::Message(ConnectionId, const ClientMessage&, Millis) { return {}; }
RoomOutput Room::Lost(ConnectionId, Millis) { return {}; }
RoomOutput Room::Wake(Millis) { return {}; }
RoomOutput Room::Stop(Millis) { return {}; }
std::optional<Millis> Room::NextWake() const { return std::nullopt; }
int Room::SeatOf(ConnectionId) const { return -1; }

}  // namespace tq::room
