// Where a game against a friend is played: server addresses, codes and links as a player gives them.
#include "friend/friend_address.h"

#include <gtest/gtest.h>

namespace tq::friends {
namespace {

TEST(FriendAddress, ServerAddressesAreMadeCanonical) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://127.0.0.1:8317/", "http://127.0.0.1:8317/"},
      {"http://127.0.0.1:8317", "http://127.0.0.1:8317/"},
      {"http://club.example", "http://club.example:80/"},
      {"ws://10.0.0.2:9000/", "http://10.0.0.2:9000/"},
      {"http://[::1]:8317/", "http://[::1]:8317/"},
      {"http://host:8317/speed", "http://host:8317/speed/"},
      {"http://host:8317/?room=A23456789AB", "http://host:8317/"},
      {"https://speed.example", "https://speed.example:443/"},
      {"wss://speed.example:8443/club", "https://speed.example:8443/club/"},
      {"https://[::1]:8443/", "https://[::1]:8443/"},
  };
  for (const auto& [given, canonical] : cases) EXPECT_EQ(ServerAddress(given), canonical) << given;
  // Refused here are other or missing schemes, an empty host, ports outside 1 to 65535 or not
  // numeric, a user before the host, and an IPv6 host without both its brackets.
  for (const char* bad : {"ftp://host/", "httpss://host/", "host:8317", "http://", "https://", "http://:80/",
                          "http://host:0/", "http://host:65536/", "http://host:x/", "http://a@host/", "https://a@host/",
                          "http://::1/", "http://[::1/"}) {
    EXPECT_FALSE(ServerAddress(bad)) << bad;
  }
}

TEST(FriendAddress, ARoomIsACodeOrALink) {
  // A code typed in lower case comes back in capitals; alone it names no server.
  EXPECT_EQ(ChooseRoom("a7k3mx9qrt2")->code, "A7K3MX9QRT2");
  EXPECT_FALSE(ChooseRoom("A7K3MX9QRT2")->server);
  // The room is found after another parameter and before a fragment, and neither stays in the
  // server's address.
  const auto linked = ChooseRoom("http://club.example:8317/?lang=en&room=b7k3mx9qrt2#top");
  ASSERT_TRUE(linked);
  EXPECT_EQ(linked->code, "B7K3MX9QRT2");
  EXPECT_EQ(linked->server, "http://club.example:8317/");
  const auto overTls = ChooseRoom("https://speed.example/?room=B7K3MX9QRT2");
  ASSERT_TRUE(overTls);
  EXPECT_EQ(overTls->server, "https://speed.example:443/");
  for (const char* bad : {"A7K3MX9QRT", "A7K3MX9QRT22", "17K3MX9QRT2", "A7K3MX9QRTI", "A7K3MX0QRT2",
                          "http://club.example/?room=nope", "http://club.example/?lang=en", "ftp://x/?room=A7K3MX9QRT2"}) {
    EXPECT_FALSE(ChooseRoom(bad)) << bad;
  }
}

TEST(FriendAddress, TheLinkAndTheWebSocketOfARoom) {
  EXPECT_EQ(RoomLink("http://127.0.0.1:8317/", "A7K3MX9QRT2"), "http://127.0.0.1:8317/?room=A7K3MX9QRT2");
  // With no code the URL asks for a new room; otherwise room/CODE follows the server's path, and
  // https turns into wss.
  EXPECT_EQ(LinkUrl("http://127.0.0.1:8317/", ""), "ws://127.0.0.1:8317/new");
  EXPECT_EQ(LinkUrl("http://host:80/speed/", "A7K3MX9QRT2"), "ws://host:80/speed/room/A7K3MX9QRT2");
  EXPECT_EQ(RoomLink("https://speed.example:443/", "A7K3MX9QRT2"), "https://speed.example:443/?room=A7K3MX9QRT2");
  EXPECT_EQ(LinkUrl("https://speed.example:443/", "A7K3MX9QRT2"), "wss://speed.example:443/room/A7K3MX9QRT2");
  EXPECT_EQ(LinkUrl("https://[::1]:8443/", ""), "wss://[::1]:8443/new");
}

}  // namespace
}  // namespace tq::friends
