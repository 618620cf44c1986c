// The game against a friend that the page asks for (Module.tqFriend), as the
// friend game's start. Depends on: the friend game's addresses.
#pragma once

#include <optional>
#include <string_view>

#include "friend/friend_game.h"

namespace tq::web {

// `server` is the page's own address (http://host:port/folder/), where the
// room server serves it; `code` a room's code to join, or empty to make a
// room; `token` the seat's resume token the page kept for that room, or
// empty. Nothing when the page asks for no friend game, or when its server or
// code cannot be one; a token that cannot be one is dropped.
std::optional<friends::FriendStart> FriendOfPage(std::string_view code, std::string_view token,
                                                 std::string_view server);

}  // namespace tq::web
