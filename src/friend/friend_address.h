// Where a game against a friend is played: the server's address, a room's code or link, and the link's URL of each.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tq::friends {

// The server the README's one command starts (scripts/friend-server.sh), on this machine.
inline constexpr char kDefaultFriendServer[] = "http://127.0.0.1:8317/";

// A server's address as a player gives it, http://host[:port][/path] or
// https:// (ws:// and wss:// are taken too), made canonical: scheme http or
// https, the port written out, the path ending in "/". Nothing for anything
// else.
std::optional<std::string> ServerAddress(std::string_view url);
// Whether a canonical server address is reached over TLS (https://).
bool OverTls(const std::string& server);

// A room's code as typed or linked, without regard to case: its form in
// capitals, or nothing when it cannot be a code.
std::optional<std::string> RoomCode(std::string_view text);

// What --friend was given: a code, or a whole link (the page's address with
// ?room=CODE), which also names its server.
struct RoomChoice {
  std::string code;
  std::optional<std::string> server;  // a link's, canonical
};
std::optional<RoomChoice> ChooseRoom(std::string_view codeOrLink);

// The link a friend opens to join: the server's page with ?room=CODE.
std::string RoomLink(const std::string& server, const std::string& code);
// The WebSocket the game connects to: /new to make a room, /room/CODE to join
// one; wss:// for an https:// server.
std::string LinkUrl(const std::string& server, const std::string& code);

}  // namespace tq::friends
