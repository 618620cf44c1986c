// The room server's parts that need no network: its rate limits on a clock of
// the test's own, its command line, the routes of request targets, and what
// an Accept-Encoding takes.
#include <gtest/gtest.h>

#include <vector>

#include "server/accept_encoding.h"
#include "server/connection_slots.h"
#include "server/origin_policy.h"
#include "server/rate_limits.h"
#include "server/request_route.h"
#include "server/server_options.h"

namespace tq::server {
namespace {

using std::chrono::milliseconds;
// A fixed instant that the rate-limit tests count their offsets from. Time reaches the limits only
// as an argument of Take, so five minutes pass without a sleep.
const Clock::time_point kStart = Clock::time_point() + std::chrono::hours(1);

TEST(MessageBucket, LetsTheBurstThroughThenTheRate) {
  MessageBucket bucket(20, 40);
  // The loop ends only because every call passes the same instant: nothing refills between calls,
  // so the first refusal comes once the burst is spent.
  int taken = 0;
  while (bucket.Take(kStart)) ++taken;
  EXPECT_EQ(taken, 40);
  // 20 a second: one every 50 ms; a refusal costs nothing.
  EXPECT_FALSE(bucket.Take(kStart + milliseconds(49)));
  // 100 ms at 20 a second give two messages. The refused call at 49 ms must keep its 0.98 of a
  // message: if it dropped that and restarted the count, the remaining 51 ms would pay for one
  // only, and the second Take would fail.
  EXPECT_TRUE(bucket.Take(kStart + milliseconds(100)));
  EXPECT_TRUE(bucket.Take(kStart + milliseconds(100)));
  EXPECT_FALSE(bucket.Take(kStart + milliseconds(100)));
  // A long pause refills it to the burst, no more.
  auto later = kStart + std::chrono::minutes(5);
  // Five minutes at 20 a second would add up to 6000 messages; the cap leaves 40.
  taken = 0;
  while (bucket.Take(later)) ++taken;
  EXPECT_EQ(taken, 40);
}

TEST(MessageBucket, ASteadyClientAtTheRateIsNeverRefused) {
  MessageBucket bucket(20, 40);
  // The full burst hides a rate that is slightly low at first, so the run has to be long. At 19 a
  // second each 50 ms step would lose 0.05 of a message, and the 40 would run out after some 780
  // steps, within the 1000.
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(bucket.Take(kStart + milliseconds(50 * i))) << i;
}

TEST(JoinLimiter, CountsEachAddressApart) {
  JoinLimiter joins(3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(joins.Take("192.0.2.1", kStart));
  EXPECT_FALSE(joins.Take("192.0.2.1", kStart + milliseconds(1)));
  EXPECT_TRUE(joins.Take("192.0.2.2", kStart));
  // 3 a minute: one more after 20 s.
  EXPECT_TRUE(joins.Take("192.0.2.1", kStart + std::chrono::seconds(21)));
  // The join allowed at 21 s used up what had come back, and one second more brings only a
  // twentieth of a join. A counter cleared once a minute would already have refused the one at 21
  // s.
  EXPECT_FALSE(joins.Take("192.0.2.1", kStart + std::chrono::seconds(22)));
}

TEST(JoinLimiter, ForgetsAddressesIdleForAMinute) {
  JoinLimiter joins(30);
  for (int i = 0; i < 100; ++i) joins.Take("198.51.100." + std::to_string(i), kStart);
  EXPECT_EQ(joins.AddressesKept(), 100u);
  // This join, 61 s after the others, is what the count is checked after: the hundred idle
  // addresses are gone and only the new one is left.
  joins.Take("192.0.2.1", kStart + std::chrono::seconds(61));
  EXPECT_EQ(joins.AddressesKept(), 1u);
}

TEST(ConnectionSlots, EachAddressHoldsItsOwnUntilTheyGo) {
  // Two slots for each address, except those in the list, which may hold more. It is held by a
  // shared_ptr because the slots can keep it alive, as the end of the test checks.
  auto slots = std::make_shared<ConnectionSlots>(2, std::vector<std::string>{"10.0.0.9"});
  auto a1 = slots->Take("192.0.2.1");
  auto a2 = slots->Take("192.0.2.1");
  ASSERT_TRUE(a1 && a2);
  EXPECT_FALSE(slots->Take("192.0.2.1"));
  EXPECT_TRUE(slots->Take("192.0.2.2"));
  a1.reset();
  EXPECT_TRUE(slots->Take("192.0.2.1"));  // given back, and taken again at once (then let go)
  std::vector<std::shared_ptr<void>> proxied;
  // The slots are kept in the vector so that all ten are held at once; dropped one by one, they
  // would never pass the limit of two.
  for (int i = 0; i < 10; ++i) proxied.push_back(slots->Take("10.0.0.9"));
  EXPECT_TRUE(proxied.back());
  // Only a2 is left: a1 was reset, and the slot taken after it went with its temporary.
  EXPECT_EQ(slots->Held("192.0.2.1"), 1);
  // A slot outlives the slots it came from.
  std::weak_ptr<ConnectionSlots> weak = slots;
  slots.reset();
  EXPECT_FALSE(weak.expired());
  // The ten proxied slots are still in scope here, so the expiry below also requires that a slot
  // of a listed address does not keep the ConnectionSlots alive.
  a2.reset();
  EXPECT_TRUE(weak.expired());
}

TEST(OriginPolicy, OwnAddressLoopbackAndTheList) {
  OriginPolicy policy({"https://Speed.example/"});
  struct Case {
    // Tells a request without an Origin, which is allowed, from one whose Origin is empty, which
    // is refused.
    bool has;
    const char* origin;
    const char* host;
    bool allowed;
  } cases[] = {
      {false, "", "game.example:8317", true},
      {true, "http://game.example:8317", "game.example:8317", true},
      {true, "https://GAME.example", "game.example", true},
      {true, "http://game.example", "game.example:8317", false},  // another port is another origin
      {true, "http://localhost:1234", "game.example", true},
      {true, "http://127.0.0.1", "game.example", true},
      {true, "http://localhost.evil.example", "game.example", false},
      {true, "http://127.0.0.1:80x", "game.example", false},
      {true, "https://speed.example", "game.example", true},
      {true, "https://speed.example.evil", "game.example", false},
      {true, "null", "game.example", false},
      {true, "", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(policy.Allows(c.has, c.origin, c.host), c.allowed) << c.origin << " for " << c.host;
  }
}

TEST(RouteOf, Targets) {
  struct Case {
    const char* target;
    RequestRoute::Kind kind;
    // The room code in capitals, or the file's path without its leading slash and query; empty for
    // the other kinds.
    const char* value;
  } cases[] = {
      {"/new", RequestRoute::kNewRoom, ""},
      {"/new?x=1", RequestRoute::kNewRoom, ""},
      {"/health", RequestRoute::kHealth, ""},
      {"/room/a7k3mx9qrt2", RequestRoute::kJoinRoom, "A7K3MX9QRT2"},
      {"/room/A7K3MX9QRT", RequestRoute::kNotFound, ""},
      {"/room/A7K3MX9QRT0", RequestRoute::kNotFound, ""},
      {"/", RequestRoute::kFile, "index.html"},
      {"/?room=A7K3MX9QRT2", RequestRoute::kFile, "index.html"},
      {"/icons/icon-192.png", RequestRoute::kFile, "icons/icon-192.png"},
      {"/../etc/passwd", RequestRoute::kNotFound, ""},
      {"/a/./b", RequestRoute::kNotFound, ""},
      {"/a//b", RequestRoute::kNotFound, ""},
      {"/a\\b", RequestRoute::kNotFound, ""},
      {"/%2e%2e/x", RequestRoute::kNotFound, ""},
      {"/.git/config", RequestRoute::kNotFound, ""},
      {"http://elsewhere/new", RequestRoute::kNotFound, ""},
  };
  // Odd paths are refused rather than tidied up: "/a/./b" does not become "a/b". Of the room
  // codes, one is a character short and another differs from the good one only in its last
  // character.
  for (const auto& c : cases) {
    auto route = RouteOf(c.target);
    EXPECT_EQ(route.kind, c.kind) << c.target;
    EXPECT_EQ(route.value, c.value) << c.target;
  }
}

TEST(AcceptsGzip, CodingsTheirWeightsAndTheWildcard) {
  // The name must match as a whole, in either case, and any weight above zero will do.
  const std::pair<const char*, bool> cases[] = {
      {"gzip, deflate, br, zstd", true},  // a browser's
      {"GZIP", true},
      {"x-gzip", true},
      {"br;q=1.0, gzip;q=0.8", true},
      {"gzip ; q=0.001", true},
      {"", false},
      {"identity", false},
      {"br, deflate", false},
      {"gzip;q=0", false},
      {"gzip;q=0.000, *", false},  // refused by name, whatever the wildcard says
      {"*", true},
      {"*;q=0", false},
      {"gzipped", false},
      {"deflate;gzip", false},  // a parameter, not a coding
  };
  for (const auto& [header, takes] : cases) EXPECT_EQ(AcceptsGzip(header), takes) << header;
}

ParsedCommandLine Parse(std::vector<const char*> args) {
  // The parser gets a program name first, as main would. Unlike main's argv, this array has no
  // null pointer after the last argument, so argc alone marks its end.
  args.insert(args.begin(), "tq316-speed-server");
  return ParseServerCommandLine(static_cast<int>(args.size()), args.data(), "test");
}

TEST(ServerCommandLine, ValuesInBothFormsAndRepeatedLists) {
  auto parsed = Parse({"--port", "0", "--node=B", "--allow-origin", "https://a.example", "--allow-origin=https://b.example",
                       "--join-rate", "1000", "--clock-rate=10"});
  // Stops the test here on a failed parse, since the lines below dereference the options.
  ASSERT_TRUE(parsed.options);
  EXPECT_EQ(parsed.options->port, 0);
  EXPECT_EQ(parsed.options->node, 'B');
  EXPECT_EQ(parsed.options->allowed_origins, (std::vector<std::string>{"https://a.example", "https://b.example"}));
  EXPECT_EQ(parsed.options->joins_per_minute, 1000);
  EXPECT_EQ(parsed.options->clock_rate, 10);
}

TEST(ServerCommandLine, MistakesExitWithTwo) {
  testing::internal::CaptureStderr();
  // Several of these sit right at a limit: 65536 is one above the highest port, and an idle
  // timeout equal to the ping interval is already refused.
  for (auto args : std::vector<std::vector<const char*>>{{"--port", "65536"},
                                                         {"--port", "80x"},
                                                         {"--port"},
                                                         {"--node", "a"},
                                                         {"--threads", "0"},
                                                         {"--idle-timeout-ms", "100", "--ping-interval-ms", "100"},
                                                         {"--frobnicate"}}) {
    auto parsed = Parse(args);
    EXPECT_FALSE(parsed.options) << args[0];
    EXPECT_EQ(parsed.exit_code, 2) << args[0];
  }
  // Ends the capture begun above and drops the text; only the exit code is checked.
  testing::internal::GetCapturedStderr();
}

}  // namespace
}  // namespace tq::server
