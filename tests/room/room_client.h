// A test's client of an in-process room: its frames read back strictly, its last state, its plays.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "room/protocol.h"
#include "room_support/room_driver.h"

namespace tq::room::test {

inline std::string PlayText(int slot, std::int64_t seq, std::int64_t ver) {
  return R"({"t":"play","slot":)" + std::to_string(slot) + R"(,"seq":)" + std::to_string(seq) + R"(,"ver":)" +
         std::to_string(ver) + "}";
}

class Client {
 public:
  Client(RoomDriver& driver, ConnectionId c) : d_(&driver), c_(c) {}
  static Client Join(RoomDriver& driver, std::optional<std::string> token = std::nullopt) {
    return Client(driver, driver.Join(std::move(token)));
  }

  ConnectionId id() const { return c_; }

  // Every frame received since the last call, each read back by the strict
  // reader (a frame it refuses fails the test).
  std::vector<ServerMessage> Next() {
    std::vector<ServerMessage> read;
    for (const std::string& text : d_->Take(c_)) {
      std::optional<ServerMessage> m = ParseServerFrame(text);
      if (!m) {
        ADD_FAILURE() << "not a frame of the protocol: " << text;
        continue;
      }
      if (auto* s = std::get_if<StateFrame>(&*m)) last_ = *s;
      if (auto* r = std::get_if<RoomFrame>(&*m)) token_ = r->token;
      read.push_back(std::move(*m));
    }
    return read;
  }
  // The states among the frames since the last call.
  std::vector<StateFrame> States() {
    std::vector<StateFrame> states;
    for (ServerMessage& m : Next()) {
      if (auto* s = std::get_if<StateFrame>(&m)) states.push_back(*s);
    }
    return states;
  }
  // The last state received (after reading what is new).
  const StateFrame& Last() {
    Next();
    return last_;
  }
  const std::string& Token() {
    Next();
    return token_;
  }

  // Presses a slot with the version of the last state (or the one given); the seq counts up.
  std::int64_t Press(int slot, std::optional<std::int64_t> ver = std::nullopt) {
    Next();
    d_->Send(c_, PlayText(slot, ++seq_, ver ? *ver : last_.ver));
    return seq_;
  }
  void Send(const std::string& text) { d_->Send(c_, text); }

 private:
  RoomDriver* d_;
  ConnectionId c_;
  StateFrame last_{};
  std::string token_;
  std::int64_t seq_ = 0;
};

// The refusals among the frames (the `why` of each).
inline std::vector<Refusal> Refusals(const std::vector<ServerMessage>& frames) {
  std::vector<Refusal> why;
  for (const ServerMessage& m : frames) {
    if (const auto* r = std::get_if<RefusedFrame>(&m)) why.push_back(r->why);
  }
  return why;
}

inline std::optional<ByeReason> Bye(const std::vector<ServerMessage>& frames) {
  for (const ServerMessage& m : frames) {
    if (const auto* b = std::get_if<ByeFrame>(&m)) return b->why;
  }
  return std::nullopt;
}

}  // namespace tq::room::test
