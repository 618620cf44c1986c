// Protocol v1 of the friend game (docs/FRIEND.md): a client's frame parsed into a plain struct, the server's frames written.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tq::room {

inline constexpr int kProtocolVersion = 1;

// A client's frame is at most this long; the server's longest (a state) stays
// under the second bound, which a client's reader must accept.
inline constexpr std::size_t kMaxClientFrame = 256;
inline constexpr std::size_t kMaxServerFrame = 512;

// The WebSocket close codes the room and the server use.
namespace close_code {
inline constexpr int kNormal = 1000;         // after a bye
inline constexpr int kGoingAway = 1001;      // the server is stopping
inline constexpr int kBinary = 1003;         // a binary frame
inline constexpr int kTooBig = 1009;         // a frame over kMaxClientFrame
inline constexpr int kSchema = 4000;         // not exactly a message of the protocol
inline constexpr int kVersion = 4001;        // a hello of another protocol version
inline constexpr int kOrder = 4002;          // anything before hello, or a second hello
inline constexpr int kForeignToken = 4003;   // a token that is not this room's
inline constexpr int kFull = 4004;           // both seats taken, no token
inline constexpr int kReplaced = 4005;       // the seat came back on another connection
inline constexpr int kTimeout = 4008;        // no hello in time, or nothing heard for too long
inline constexpr int kSlowReader = 4009;     // the client's send queue is full
inline constexpr int kRate = 4029;           // more messages than the rate allows
}  // namespace close_code

// The members' ranges: a play's and a ping's seq, and a play's ver.
inline constexpr std::int64_t kMaxSeq = 2147483647;
inline constexpr std::int64_t kMaxVersion = 2147483647;

// --- client to server ------------------------------------------------------------

struct HelloMessage {
  std::optional<std::string> token;  // 32 lowercase hex digits: a seat taken back
};
struct PlayMessage {
  int slot = 0;           // 0 to 3, from the left
  std::int64_t seq = 0;   // the client's own counter, echoed
  std::int64_t ver = 0;   // the version of the last state the client received
};
struct PingMessage {
  std::int64_t seq = 0;
};
struct AwayMessage {
  bool on = false;  // the page was hidden (true) or shown again (false)
};
struct AgainMessage {};

using ClientMessage = std::variant<HelloMessage, PlayMessage, PingMessage, AwayMessage, AgainMessage>;

// Either a message or the close code that refuses the frame (never both).
struct ParsedFrame {
  std::optional<ClientMessage> message;
  int close = 0;
};

// Parses one text frame exactly: at most kMaxClientFrame bytes (else kTooBig),
// one JSON object whose first member is "t", with exactly the members of its
// type, integers within range and no member twice (else kSchema); a hello of
// another version is kVersion. A token's hex digits are read without regard to
// case and given back in lowercase.
ParsedFrame ParseClientFrame(std::string_view text);

// A room's code as it was typed or linked (without regard to case): its canonical
// upper-case form, or nothing when it cannot be a code (a node letter A to Z and
// then 10 characters of kCodeAlphabet).
inline constexpr std::string_view kCodeAlphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
inline constexpr std::size_t kCodeRandomChars = 10;
std::optional<std::string> NormalizeRoomCode(std::string_view text);

// --- server to client ------------------------------------------------------------

enum class Phase { Wait, Intro, Count, Play, Result, Over };

// What made a state: "join", "deal", "count", "turnup", "play", "away", "back",
// "resume", "end", "again", or "" (the grace's seconds, a seat's own state
// after it took its seat).
enum class StateEvent { None, Join, Deal, Count, TurnUp, Play, Away, Back, Resume, End, Again };

enum class Refusal { Wrong, Locked, Stale, Phase };

enum class ByeReason { Shutdown, Ended, WalkOver, Timeout };

// The `friend` member.
inline constexpr int kFriendNone = 0;
inline constexpr int kFriendHere = 1;
inline constexpr int kFriendAway = 2;

// The `winner` member, as the receiver sees it.
inline constexpr int kWinnerNone = -1;
inline constexpr int kWinnerYou = 0;
inline constexpr int kWinnerFriend = 1;
inline constexpr int kWinnerDraw = 2;

// One seat's state frame, every member as that seat sees it (docs/FRIEND.md).
struct StateFrame {
  std::int64_t ver = 0;
  Phase phase = Phase::Wait;
  int deal = 0;
  std::array<int, 4> you{};
  std::array<int, 4> opp{};
  std::array<std::array<int, 2>, 2> piles{};  // [left, right], each [card, owner]
  std::array<int, 2> decks{};
  int count = 0;
  int friendState = kFriendNone;  // the member `friend`
  int grace = 0;
  int lock = 0;
  int winner = kWinnerNone;
  int score = 0;
  std::array<int, 2> totals{};
  std::array<int, 2> again{};
  StateEvent ev = StateEvent::None;
  int by = -1;
  int slot = -1;
  int pile = -1;
  std::int64_t seq = -1;
};

struct RoomFrame {
  std::string code;
  int seat = 0;
  std::string token;
};
struct RefusedFrame {
  std::int64_t seq = 0;
  Refusal why = Refusal::Wrong;
};
struct PongFrame {
  std::int64_t seq = 0;
};
struct ByeFrame {
  ByeReason why = ByeReason::Ended;
};

std::string WriteRoom(const RoomFrame& f);
std::string WriteState(const StateFrame& f);
std::string WriteRefused(const RefusedFrame& f);
std::string WritePong(const PongFrame& f);
std::string WriteBye(const ByeFrame& f);

// The server's frames read back, exactly as strictly as a client's (every
// member present, of its type and range, no other): for tests, test clients
// and tools.
using ServerMessage = std::variant<RoomFrame, StateFrame, RefusedFrame, PongFrame, ByeFrame>;
std::optional<ServerMessage> ParseServerFrame(std::string_view text);

// The wire names.
std::string_view PhaseName(Phase p);
std::string_view EventName(StateEvent e);
std::string_view RefusalName(Refusal r);
std::string_view ByeName(ByeReason b);

}  // namespace tq::room
