// The reader of the friend game server's frames: every member read, and every frame that is not exactly v1 refused.
#include "platform/kit/server_frames.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tq::platform {
namespace {

// A state's members in the server's order, as text; a test replaces or drops one.
using Members = std::vector<std::pair<std::string, std::string>>;

// The valid frame that the state tests start from. ReadsEveryMemberOfAState checks these values
// one by one, so a value changed here must be changed there too. The refusal cases change one
// thing at a time in this list, which works only while the list itself is accepted. The t member
// has to stay first, because the reader refuses a state whose t comes later.
Members StateMembers() {
  // Some values sit on the edge of what is accepted: cards 0 and 27 pass in a hand while 1 and 28
  // are refused below, and seq may be -1 in a state but not in a refused frame.
  return {{"t", "\"state\""},  {"ver", "17"},
          {"phase", "\"play\""}, {"deal", "3"},
          {"you", "[2,0,27,14]"}, {"opp", "[5,6,0,0]"},
          {"piles", "[[9,1],[26,0]]"}, {"decks", "[12,0]"},
          {"count", "0"},        {"friend", "2"},
          {"grace", "19"},       {"lock", "640"},
          {"winner", "-1"},      {"score", "0"},
          {"totals", "[7,145]"}, {"again", "[0,1]"},
          {"ev", "\"play\""},    {"by", "1"},
          {"slot", "3"},         {"pile", "0"},
          {"seq", "-1"}};
}

// Joins the members in their given order, with no whitespace and no escaping. Values go in as they
// are, so a string must bring its own quotes: t with "state" and ver with 17 give
// {"t":"state","ver":17}. An empty list gives {}.
std::string Json(const Members& members) {
  std::string s = "{";
  for (const auto& [key, value] : members) {
    // Before the first member s holds only the brace, so its size is 1 and no comma is written.
    if (s.size() > 1) s += ',';
    s += '"' + key + "\":" + value;
  }
  return s + "}";
}

// Works on its own copy and replaces the value in place, so the order of the members is kept. A
// key that is not in the list changes nothing; a misspelt key would therefore leave the frame
// valid and make its refusal case fail.
Members With(Members m, const std::string& key, const std::string& value) {
  for (auto& [k, v] : m) {
    if (k == key) v = value;
  }
  return m;
}

// Drops the member from a copy and keeps the order of the rest; an absent key drops nothing.
Members Without(Members m, const std::string& key) {
  std::erase_if(m, [&](const auto& kv) { return kv.first == key; });
  return m;
}

TEST(ServerFrames, ReadsEveryMemberOfAState) {
  const std::optional<ServerFrame> f = ReadServerFrame(Json(StateMembers()));
  // Stops the test here when the frame was refused, since reading through an empty optional is
  // undefined.
  ASSERT_TRUE(f);
  ASSERT_EQ(f->type, ServerFrame::Type::State);
  const FriendState& s = f->state;
  EXPECT_EQ(s.ver, 17);
  EXPECT_EQ(s.phase, FriendPhase::Play);
  EXPECT_EQ(s.deal, 3);
  EXPECT_EQ(s.you, (std::array<int, 4>{2, 0, 27, 14}));
  EXPECT_EQ(s.opp, (std::array<int, 4>{5, 6, 0, 0}));
  // Each pile is a pair, the card first and then its owner: card 9 of owner 1 here. The owner is 0
  // or 1, and 2 is refused below.
  EXPECT_EQ(s.piles[0], (std::array<int, 2>{9, 1}));
  EXPECT_EQ(s.piles[1], (std::array<int, 2>{26, 0}));
  EXPECT_EQ(s.decks, (std::array<int, 2>{12, 0}));
  // The frame's member is called friend, a C++ keyword, so the field needs another name.
  EXPECT_EQ(s.friendHere, 2);
  EXPECT_EQ(s.grace, 19);
  EXPECT_EQ(s.lock, 640);
  EXPECT_EQ(s.winner, -1);
  EXPECT_EQ(s.totals, (std::array<int, 2>{7, 145}));
  EXPECT_EQ(s.again, (std::array<int, 2>{0, 1}));
  EXPECT_EQ(s.ev, FriendCause::Play);
  EXPECT_EQ(s.by, 1);
  EXPECT_EQ(s.slot, 3);
  EXPECT_EQ(s.pile, 0);
  EXPECT_EQ(s.seq, -1);
}

TEST(ServerFrames, ReadsTheOtherFrames) {
  // The code has 11 characters and the token 32 hex digits, in either letter case; the refusal
  // cases shorten each by one.
  const auto room = ReadServerFrame(R"({"t":"room","code":"A7K3MX9QRT2","seat":1,"token":"0123456789abcdefABCDEF0123456789"})");
  ASSERT_TRUE(room);
  EXPECT_EQ(room->type, ServerFrame::Type::Room);
  EXPECT_EQ(room->code, "A7K3MX9QRT2");
  EXPECT_EQ(room->seat, 1);
  EXPECT_EQ(room->token, "0123456789abcdefABCDEF0123456789");

  // 2147483647 is the largest 32-bit signed value and must still be read whole.
  const auto refused = ReadServerFrame(R"({"t":"refused","seq":2147483647,"why":"stale"})");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->type, ServerFrame::Type::Refused);
  EXPECT_EQ(refused->seq, 2147483647);
  EXPECT_EQ(refused->why, FriendRefusal::Stale);

  const auto pong = ReadServerFrame(R"({"t":"pong","seq":0})");
  ASSERT_TRUE(pong);
  EXPECT_EQ(pong->type, ServerFrame::Type::Pong);

  const auto bye = ReadServerFrame(R"({"t":"bye","why":"walkover"})");
  ASSERT_TRUE(bye);
  EXPECT_EQ(bye->type, ServerFrame::Type::Bye);
  EXPECT_EQ(bye->bye, FriendBye::WalkOver);
}

// JSON that writes the same frame another way is the same frame.
TEST(ServerFrames, TakesWhitespaceAndEscapes) {
  const auto f = ReadServerFrame(" {\"t\" : \"st\\u0061te\"" + Json(Without(StateMembers(), "t")).replace(0, 1, ",") +
                                 " \r\n\t");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->state.ver, 17);
  const auto bye = ReadServerFrame("{\"t\":\"bye\",\n \"why\":\"\\u0065nded\"}");
  ASSERT_TRUE(bye);
  EXPECT_EQ(bye->bye, FriendBye::Ended);
  // JSON allows a minus before a plain zero, so -0 is a number and reads as 0, within the range of
  // lock.
  EXPECT_EQ(ReadServerFrame(Json(With(StateMembers(), "lock", "-0")))->state.lock, 0);
}

TEST(ServerFrames, RefusesWhatIsNotExactlyAFrame) {
  // The key says what is wrong and is printed on failure. Keys must differ, because a map keeps
  // only the first of two equal ones and the other case would silently not run.
  const std::map<std::string, std::string> cases = {
      {"a member missing", Json(Without(StateMembers(), "again"))},
      {"a member unknown", Json(StateMembers()).replace(1, 0, "\"x\":1,")},
      {"t not first", Json([] {
         // Moves t from the front to the end, so the members and values stay valid and only the
         // order is wrong.
         Members m = Without(StateMembers(), "t");
         m.emplace_back("t", "\"state\"");
         return m;
       }())},
      {"a member twice", Json(StateMembers()).insert(Json(StateMembers()).size() - 1, ",\"seq\":-1")},
      {"a string for a number", Json(With(StateMembers(), "deal", "\"3\""))},
      {"a number for a string", Json(With(StateMembers(), "phase", "3"))},
      {"ver 0", Json(With(StateMembers(), "ver", "0"))},
      {"ver past 2^31-1", Json(With(StateMembers(), "ver", "2147483648"))},
      {"a fraction", Json(With(StateMembers(), "deal", "3.0"))},
      {"an exponent", Json(With(StateMembers(), "deal", "3e0"))},
      {"a leading zero", Json(With(StateMembers(), "deal", "03"))},
      {"a number past 64 bits", Json(With(StateMembers(), "seq", "99999999999999999999999"))},
      {"a lone minus", Json(With(StateMembers(), "seq", "-"))},
      {"a boolean", Json(With(StateMembers(), "count", "true"))},
      {"null", Json(With(StateMembers(), "count", "null"))},
      {"card 1", Json(With(StateMembers(), "you", "[1,2,3,4]"))},
      {"card 28", Json(With(StateMembers(), "opp", "[28,2,3,4]"))},
      {"three cards", Json(With(StateMembers(), "you", "[2,3,4]"))},
      {"pile card 1", Json(With(StateMembers(), "piles", "[[1,0],[2,0]]"))},
      {"pile owner 2", Json(With(StateMembers(), "piles", "[[3,2],[2,0]]"))},
      {"one pile", Json(With(StateMembers(), "piles", "[[3,0]]"))},
      {"a pile of three", Json(With(StateMembers(), "piles", "[[3,0,0],[2,0]]"))},
      {"too deep", Json(With(StateMembers(), "piles", "[[[3],0],[2,0]]"))},
      {"deal 6", Json(With(StateMembers(), "deal", "6"))},
      {"lock 1001", Json(With(StateMembers(), "lock", "1001"))},
      {"grace 21", Json(With(StateMembers(), "grace", "21"))},
      {"winner 3", Json(With(StateMembers(), "winner", "3"))},
      {"an unknown phase", Json(With(StateMembers(), "phase", "\"PLAY\""))},
      {"an unknown cause", Json(With(StateMembers(), "ev", "\"jump\""))},
      {"text after the object", Json(StateMembers()) + "x"},
      {"two objects", Json(StateMembers()) + "{}"},
      {"an array", "[" + Json(StateMembers()) + "]"},
      {"an empty object", "{}"},
      {"an unknown type", R"({"t":"hello","v":1})"},
      {"non-ASCII text", "{\"t\":\"bye\",\"why\":\"ended\xC3\xA9\"}"},
      {"a non-ASCII escape", R"({"t":"bye","why":"ended\u00e9"})"},
      {"a control character", "{\"t\":\"bye\",\"why\":\"en\tded\"}"},
      {"an unclosed string", R"({"t":"bye","why":"ended)"},
      {"a bad escape", R"({"t":"bye","why":"\ended"})"},
      {"a lower-case code", R"({"t":"room","code":"a7K3MX9QRT2","seat":0,"token":"0123456789abcdef0123456789abcdef"})"},
      {"an I in a code", R"({"t":"room","code":"A7K3MX9QRTI","seat":0,"token":"0123456789abcdef0123456789abcdef"})"},
      {"a short code", R"({"t":"room","code":"A7K3MX9QRT","seat":0,"token":"0123456789abcdef0123456789abcdef"})"},
      {"a short token", R"({"t":"room","code":"A7K3MX9QRT2","seat":0,"token":"0123456789abcdef0123456789abcde"})"},
      {"a token not hex", R"({"t":"room","code":"A7K3MX9QRT2","seat":0,"token":"0123456789abcdef0123456789abcdeg"})"},
      {"seat 2", R"({"t":"room","code":"A7K3MX9QRT2","seat":2,"token":"0123456789abcdef0123456789abcdef"})"},
      {"a negative refused seq", R"({"t":"refused","seq":-1,"why":"wrong"})"},
      {"a refusal unknown", R"({"t":"refused","seq":1,"why":"late"})"},
      {"a pong with more", R"({"t":"pong","seq":1,"ver":1})"},
      {"a bye unknown", R"({"t":"bye","why":"gone"})"},
  };
  for (const auto& [why, text] : cases) {
    // EXPECT rather than ASSERT, so one frame wrongly accepted does not hide the cases after it.
    EXPECT_FALSE(ReadServerFrame(text)) << why << ": " << text;
  }
}

TEST(ServerFrames, RefusesAFrameOverItsSize) {
  // The same frame padded with whitespace: read up to the bound, refused past it.
  std::string frame = R"({"t":"pong","seq":5})";
  // The spaces go in right after the brace, where JSON ignores them. The frame is 20 bytes long,
  // so adding the bound less 20 makes it exactly kMaxServerFrameBytes.
  frame.insert(1, kMaxServerFrameBytes - frame.size(), ' ');
  EXPECT_TRUE(ReadServerFrame(frame));
  // One more space makes the frame a single byte too long while its JSON stays valid, so only the
  // size can be the reason for refusing it.
  frame.insert(1, " ");
  EXPECT_FALSE(ReadServerFrame(frame));
}

}  // namespace
}  // namespace tq::platform
