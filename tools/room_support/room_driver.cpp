// A room driven in-process: connections, virtual time, frames as text.
#include "room_support/room_driver.h"

#include <algorithm>

namespace tq::room {

// The state moves only by a fixed odd step, so it takes all 2^64 values before it repeats; the
// mixing below works on the copy z and never feeds back.
std::uint64_t SeededRandom::NextBits() {
  // splitmix64
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The top 53 bits are as many as a double holds exactly, so the result lies in [0, 1) and never
// rounds up to 1.
double SeededRandom::NextUnit() { return static_cast<double>(NextBits() >> 11) * 0x1p-53; }

// Two draws of 16 hex digits each, lowest four bits first, make 32 characters. Tokens and NextUnit
// advance the same state, so an extra token changes every later deal.
std::string SeededRandom::NewToken() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (int half = 0; half < 2; ++half) {
    std::uint64_t bits = NextBits();
    for (int i = 0; i < 16; ++i, bits >>= 4) token += kHex[bits & 15];
  }
  return token;
}

// random_ refers to seeded_, and room_ is given random_, so the members must stay declared in this
// order.
RoomDriver::RoomDriver(std::uint64_t seed, std::string code)
    : seeded_(seed), random_(seeded_), room_(std::move(code), random_, 0) {}

RoomDriver::RoomDriver(RoomRandom& random, std::string code)
    : seeded_(0), random_(random), room_(std::move(code), random_, 0) {}

ConnectionId RoomDriver::Connect() {
  const ConnectionId c = next_++;
  // Creates the empty inbox; without an entry Open is false and Send would ignore the connection.
  connections_[c];
  return c;
}

ConnectionId RoomDriver::Join(std::optional<std::string> token) {
  const ConnectionId c = Connect();
  Send(c, token ? R"({"t":"hello","v":1,"token":")" + *token + R"("})" : std::string(R"({"t":"hello","v":1})"));
  return c;
}

void RoomDriver::Send(ConnectionId c, std::string_view text) {
  if (!Open(c)) return;
  Apply(room_.Frame(c, text, now_));
}

void RoomDriver::Drop(ConnectionId c) {
  if (!Open(c)) return;
  // Marked closed before the room hears of the loss, so Apply discards frames the room still
  // addresses to it.
  connections_[c].closed = 1006;  // what a WebSocket reports for a connection lost without a close frame
  Apply(room_.Lost(c, now_));
}

void RoomDriver::Stop() { Apply(room_.Stop(now_)); }

void RoomDriver::AdvanceTo(Millis t) {
  // Asks again after each wake, because a wake may set another one before t. One already overdue
  // runs at the present time: with the clock at 50, a wake for 40 runs at 50.
  for (;;) {
    const std::optional<Millis> wake = room_.NextWake();
    if (!wake || *wake > t) break;
    now_ = std::max(now_, *wake);
    Apply(room_.Wake(now_));
  }
  now_ = std::max(now_, t);
}

std::vector<std::string> RoomDriver::Take(ConnectionId c) {
  Connection& k = connections_.at(c);
  std::vector<std::string> fresh(k.received.begin() + static_cast<std::ptrdiff_t>(k.taken), k.received.end());
  k.taken = k.received.size();
  return fresh;
}

const std::vector<std::string>& RoomDriver::Received(ConnectionId c) const { return connections_.at(c).received; }

std::optional<int> RoomDriver::ClosedWith(ConnectionId c) const { return connections_.at(c).closed; }

bool RoomDriver::Open(ConnectionId c) const {
  const auto it = connections_.find(c);
  return it != connections_.end() && !it->second.closed;
}

// Frames go before closes, so a connection closed by this same output still gets its last frames.
void RoomDriver::Apply(RoomOutput out) {
  for (RoomOutput::Frame& f : out.frames) {
    if (!Open(f.to)) continue;
    if (watcher_) watcher_(room_, f.to, f.text);
    connections_[f.to].received.push_back(std::move(f.text));
  }
  for (const RoomOutput::Close& c : out.closes) {
    // A connection already closed keeps its first code.
    if (Open(c.who)) connections_[c.who].closed = c.code;
  }
}

}  // namespace tq::room
