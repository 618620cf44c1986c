// Tests of the game against a friend that a page asks for: which codes, tokens and servers start one.
#include <gtest/gtest.h>

#include "platform/web/entry/page_friend.h"

namespace tq::web {
namespace {

TEST(PageFriend, TheRoomToMakeOrJoinOnThePagesOwnServer) {
  struct Case {
    const char* code;
    const char* token;
    const char* server;
    std::optional<friends::FriendStart> start;
  };
  const std::string token = "0123456789abcdef0123456789ABCDEF";
  const Case cases[] = {
      // Made: no code (a token without a code is no seat to take back).
      {"", "", "http://127.0.0.1:8317/", friends::FriendStart{"http://127.0.0.1:8317/", "", ""}},
      {"", token.c_str(), "http://127.0.0.1:8317/", friends::FriendStart{"http://127.0.0.1:8317/", "", ""}},
      // Joined, in capitals, with the token kept for the room; a token that is none is dropped.
      {"a7k3mx9qrt2", "", "http://[::1]:443/tq/", friends::FriendStart{"http://[::1]:443/tq/", "A7K3MX9QRT2", ""}},
      {"A7K3MX9QRT2", token.c_str(), "http://host:80/",
       friends::FriendStart{"http://host:80/", "A7K3MX9QRT2", token}},
      {"A7K3MX9QRT2", "0123", "http://host:80/", friends::FriendStart{"http://host:80/", "A7K3MX9QRT2", ""}},
      {"A7K3MX9QRT2", "0123456789abcdef0123456789abcdeg", "http://host:80/",
       friends::FriendStart{"http://host:80/", "A7K3MX9QRT2", ""}},
      // No friend game: a code that cannot be one, or no server.
      {"A7K3MX9QRT", "", "http://host:80/", std::nullopt},
      {"A7K3MX9QRT0", "", "http://host:80/", std::nullopt},
      {"A7K3MX9QRT2", "", "file:///game/", std::nullopt},
      {"", "", "http://:80/", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<friends::FriendStart> got = FriendOfPage(c.code, c.token, c.server);
    ASSERT_EQ(got.has_value(), c.start.has_value()) << c.code << " " << c.server;
    if (!got) continue;
    EXPECT_EQ(got->server, c.start->server) << c.code;
    EXPECT_EQ(got->code, c.start->code) << c.code;
    EXPECT_EQ(got->token, c.start->token) << c.code;
  }
}

}  // namespace
}  // namespace tq::web
