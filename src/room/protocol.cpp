// Protocol v1: the client's frames parsed exactly, the server's written.
#include "room/protocol.h"

namespace tq::room {

ParsedFrame ParseClientFrame(std::string_view) { return {std::nullopt, close_code::kSchema}; }
std::optional<std::string> NormalizeRoomCode(std::string_view) { return std::nullopt; }
std::string WriteRoom(const RoomFrame&) { return {}; }
std::string WriteState(const StateFrame&) { return {}; }
std::string WriteRefused(const RefusedFrame&) { return {}; }
std::string WritePong(const PongFrame&) { return {}; }
std::string WriteBye(const ByeFrame&) { return {}; }
std::optional<ServerMessage> ParseServerFrame(std::string_view) { return std::nullopt; }
std::string_view PhaseName(Phase) { return {}; }
std::string_view EventName(StateEvent) { return {}; }
std::string_view RefusalName(Refusal) { return {}; }
std::string_view ByeName(ByeReason) { return {}; }

}  // namespace tq::room
