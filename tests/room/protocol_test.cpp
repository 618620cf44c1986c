// The protocol's frames: every client frame refused with its close code or read exactly, the server's written to the schema.
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include "room/protocol.h"

namespace tq::room {
namespace {

// Each text goes through ParseClientFrame, and the result is compared with the expected message
// first by type and then field by field. The cases also fix what the parser must tolerate: after
// "t" the members may come in another order, as where "ver" precedes "slot", and a slot written -0
// reads as 0.
TEST(ClientFrame, EveryMessageReadExactly) {
  struct Case {
    const char* text;
    // PlayMessage values are listed as slot, seq, ver, whatever the order in the text:
    // "slot":0,"seq":0,"ver":1 is expected as {0, 0, 1}.
    ClientMessage expected;
  };
  // Held in lowercase because the parser hands tokens back that way; the case sent with ABCDEF
  // must still compare equal to this string.
  const std::string token = "0123456789abcdef0123456789abcdef";
  const Case cases[] = {
      {R"({"t":"hello","v":1})", HelloMessage{}},
      {R"({"t":"hello","v":1,"token":"0123456789abcdef0123456789abcdef"})", HelloMessage{token}},
      // A token's digits without regard to case, given back in lowercase.
      {R"({"t":"hello","token":"0123456789ABCDEF0123456789abcdef","v":1})", HelloMessage{token}},
      {R"({"t":"play","slot":0,"seq":0,"ver":1})", PlayMessage{0, 0, 1}},
      {R"({"t":"play","ver":2147483647,"seq":2147483647,"slot":3})", PlayMessage{3, 2147483647, 2147483647}},
      {R"({"t":"ping","seq":7})", PingMessage{7}},
      {R"({"t":"away","on":true})", AwayMessage{true}},
      {R"({"t":"away","on":false})", AwayMessage{false}},
      {R"({"t":"again"})", AgainMessage{}},
      // JSON's own freedoms: blanks around tokens, escapes in a string, -0.
      {" {\"t\" : \"again\"}\n", AgainMessage{}},
      {R"({"t":"p\u006Cay","slot":-0,"seq":1,"ver":1})", PlayMessage{0, 1, 1}},
  };
  for (const Case& c : cases) {
    const ParsedFrame p = ParseClientFrame(c.text);
    // Stops the test on a refusal, since the lines below dereference the message. A frame that was
    // read carries close 0, so the two fields never both report something.
    ASSERT_TRUE(p.message) << c.text << " refused with " << p.close;
    EXPECT_EQ(p.close, 0);
    // The types must agree before any std::get on the expected message, which would throw on
    // another alternative. AgainMessage has no branch below: it has no field compared here, so
    // this check is its whole comparison.
    ASSERT_EQ(p.message->index(), c.expected.index()) << c.text;
    if (const auto* h = std::get_if<HelloMessage>(&*p.message)) {
      EXPECT_EQ(h->token, std::get<HelloMessage>(c.expected).token) << c.text;
    } else if (const auto* m = std::get_if<PlayMessage>(&*p.message)) {
      const auto& e = std::get<PlayMessage>(c.expected);
      EXPECT_EQ(m->slot, e.slot) << c.text;
      EXPECT_EQ(m->seq, e.seq) << c.text;
      EXPECT_EQ(m->ver, e.ver) << c.text;
    } else if (const auto* g = std::get_if<PingMessage>(&*p.message)) {
      EXPECT_EQ(g->seq, std::get<PingMessage>(c.expected).seq) << c.text;
    } else if (const auto* a = std::get_if<AwayMessage>(&*p.message)) {
      EXPECT_EQ(a->on, std::get<AwayMessage>(c.expected).on) << c.text;
    }
  }
}

// A refusal is an empty message together with a close code, and the cases show which code wins. A
// hello with "v":2 and an unknown "caps" closes with kVersion, not kSchema, so the version has to
// be judged before unknown members are; a "v" that is no integer, such as "1" or 1.0, is a schema
// error.
TEST(ClientFrame, EveryRefusalHasItsCloseCode) {
  struct Case {
    // Owns its text because the oversized case is joined at run time; a pointer into that
    // temporary would dangle once the array is built.
    std::string text;
    int close;
  };
  const Case cases[] = {
      // Versions: an old one, a future one (with members this version does not know).
      {R"({"t":"hello","v":0})", close_code::kVersion},
      {R"({"t":"hello","v":2,"caps":["x"]})", close_code::kVersion},
      {R"({"t":"hello","v":-1})", close_code::kVersion},
      {R"({"t":"hello","v":"1"})", close_code::kSchema},
      {R"({"t":"hello","v":1.0})", close_code::kSchema},
      {R"({"t":"hello"})", close_code::kSchema},
      // Not JSON, not an object, not "t" first, not a known type.
      {"", close_code::kSchema},
      {"hello", close_code::kSchema},
      {R"({"t":"again"} {"t":"again"})", close_code::kSchema},
      {R"({"t":"again"}x)", close_code::kSchema},
      {R"(["t","again"])", close_code::kSchema},
      {R"("again")", close_code::kSchema},
      {R"({})", close_code::kSchema},
      {R"({"seq":1,"t":"ping"})", close_code::kSchema},
      {R"({"t":"Ping","seq":1})", close_code::kSchema},
      {R"({"t":1})", close_code::kSchema},
      {R"({"t":"again",})", close_code::kSchema},
      {R"({"t":"again"/* */})", close_code::kSchema},
      {"{\"t\":\"ag\xff\"}", close_code::kSchema},  // not UTF-8
      // A member missing, unknown, twice, or of the wrong type.
      {R"({"t":"play","slot":0,"seq":1})", close_code::kSchema},
      {R"({"t":"play","slot":0,"seq":1,"ver":1,"x":0})", close_code::kSchema},
      {R"({"t":"ping","seq":1,"seq":2})", close_code::kSchema},
      {R"({"t":"again","t":"again"})", close_code::kSchema},
      {R"({"t":"again","x":null})", close_code::kSchema},
      {R"({"t":"away","on":1})", close_code::kSchema},
      {R"({"t":"away","on":"true"})", close_code::kSchema},
      {R"({"t":"play","slot":"0","seq":1,"ver":1})", close_code::kSchema},
      {R"({"t":"play","slot":[0],"seq":1,"ver":1})", close_code::kSchema},
      {R"({"t":"play","slot":{"n":0},"seq":1,"ver":1})", close_code::kSchema},
      // Out of range: slots, seq and ver, integers past 64 bits, numbers with a fraction or an exponent.
      {R"({"t":"play","slot":4,"seq":1,"ver":1})", close_code::kSchema},
      {R"({"t":"play","slot":-1,"seq":1,"ver":1})", close_code::kSchema},
      {R"({"t":"play","slot":0,"seq":2147483648,"ver":1})", close_code::kSchema},
      {R"({"t":"play","slot":0,"seq":-1,"ver":1})", close_code::kSchema},
      {R"({"t":"play","slot":0,"seq":1,"ver":2147483648})", close_code::kSchema},
      {R"({"t":"ping","seq":18446744073709551615})", close_code::kSchema},
      {R"({"t":"ping","seq":1e2})", close_code::kSchema},
      {R"({"t":"ping","seq":2.0})", close_code::kSchema},
      // Tokens: 32 hex digits, nothing else.
      {R"({"t":"hello","v":1,"token":"0123456789abcdef0123456789abcde"})", close_code::kSchema},
      {R"({"t":"hello","v":1,"token":"0123456789abcdef0123456789abcdeg"})", close_code::kSchema},
      {R"({"t":"hello","v":1,"token":12})", close_code::kSchema},
      {R"({"t":"hello","v":1,"token":"0123456789abcdef0123456789abcdef0"})", close_code::kSchema},
      // Over the size limit, however well formed.
      {R"({"t":"ping","seq":1)" + std::string(300, ' ') + "}", close_code::kTooBig},
  };
  for (const Case& c : cases) {
    const ParsedFrame p = ParseClientFrame(c.text);
    // These checks do not stop the loop, so one run reports every case that fails.
    EXPECT_FALSE(p.message) << c.text;
    EXPECT_EQ(p.close, c.close) << c.text;
  }
  // The limit is on bytes: exactly 256 is read.
  std::string longest = R"({"t":"ping","seq":1)";
  // The opening text is 19 bytes, so with a limit of 256 this adds 236 blanks and the closing
  // brace. The blanks stand inside the object, where JSON allows them, so length alone is on
  // trial.
  longest += std::string(kMaxClientFrame - longest.size() - 1, ' ') + "}";
  // Guards the boundary itself: were the padding miscounted, the next check could pass on a
  // shorter frame and prove nothing about the limit.
  ASSERT_EQ(longest.size(), kMaxClientFrame);
  EXPECT_TRUE(ParseClientFrame(longest).message);
}

TEST(RoomCode, ReadWithoutRegardToCaseAndOnlyFromItsAlphabet) {
  EXPECT_EQ(NormalizeRoomCode("A7K3MX9QRT2"), "A7K3MX9QRT2");
  EXPECT_EQ(NormalizeRoomCode("b7k3mx9qrt2"), "B7K3MX9QRT2");
  // The empty, ten and twelve character codes fail by length. The other six have the right eleven
  // characters and fail by one of them: 1, O, I, a slash, or the byte 0xC3, which is negative
  // where char is signed.
  for (const char* bad : {"", "A7K3MX9QRT", "A7K3MX9QRT22", "17K3MX9QRT2", "A7K3MX9QRT1", "A7K3MX9QRTO",
                          "A7K3MX9QRTI", "A7K3MX9QR/2", "A7K3MX9QRT\xC3"}) {
    EXPECT_FALSE(NormalizeRoomCode(bad)) << bad;
  }
}

// The longest state the room can write: every member at its widest.
StateFrame WidestState() {
  // Chosen for length, not for sense: a count of 3 and a winner stand side by side. A member added
  // to StateFrame needs its widest value here too, or the size check on server frames no longer
  // covers the worst case.
  StateFrame f;
  f.ver = kMaxVersion;
  f.phase = Phase::Result;
  f.deal = 5;
  f.you = f.opp = {27, 27, 27, 27};
  f.piles = {{{27, 1}, {27, 1}}};
  f.decks = {22, 22};
  f.count = 3;
  f.friendState = kFriendAway;
  f.grace = 20;
  f.lock = 1000;
  f.winner = kWinnerDraw;
  f.score = 26;
  // Five deals at the widest score of 26 give 130, three digits for each seat.
  f.totals = {130, 130};
  f.again = {1, 1};
  f.ev = StateEvent::Resume;
  f.by = 1;
  f.slot = 3;
  f.pile = 1;
  f.seq = kMaxSeq;
  return f;
}

TEST(ServerFrame, EveryFrameIsOneObjectWithTypeFirstAndReadsBack) {
  // The checks below pick frames by index (0, 1, 3 and 5), so a new frame belongs at the end. The
  // default StateFrame stands for the other extreme from the widest one.
  const std::string frames[] = {
      WriteRoom({"A7K3MX9QRT2", 1, "0123456789abcdef0123456789abcdef"}),
      WriteState(WidestState()),
      WriteState(StateFrame{}),
      WriteRefused({5, Refusal::Stale}),
      WritePong({kMaxSeq}),
      WriteBye({ByeReason::WalkOver}),
  };
  for (const std::string& text : frames) {
    // Read by Boost.JSON rather than the project's own reader, so a mistake shared by writer and
    // reader cannot hide. Malformed text throws here and fails the test.
    const boost::json::value v = boost::json::parse(text);
    ASSERT_TRUE(v.is_object()) << text;
    // Boost.JSON keeps members in the order they were inserted, so the first one here is the first
    // one written.
    EXPECT_EQ(v.get_object().begin()->key(), "t") << text;
    EXPECT_LE(text.size(), kMaxServerFrame) << text;
  }
  // Compared as whole text, which pins the order of members, the spelling of the reason and the
  // absence of blanks.
  EXPECT_EQ(frames[3], R"({"t":"refused","seq":5,"why":"stale"})");
  EXPECT_EQ(frames[5], R"({"t":"bye","why":"walkover"})");

  const auto widest = ParseServerFrame(frames[1]);
  // The first half guards the dereference in the second, and both guard the std::get that follows.
  ASSERT_TRUE(widest && std::holds_alternative<StateFrame>(*widest)) << frames[1];
  const StateFrame& s = std::get<StateFrame>(*widest);
  const StateFrame w = WidestState();
  // A sample of the members, among them ver and seq at their upper limits and the nested piles;
  // the members not compared here could change in the round trip unnoticed.
  EXPECT_EQ(s.ver, w.ver);
  EXPECT_EQ(s.piles, w.piles);
  EXPECT_EQ(s.totals, w.totals);
  EXPECT_EQ(s.ev, w.ev);
  EXPECT_EQ(s.seq, w.seq);
  const auto room = ParseServerFrame(frames[0]);
  ASSERT_TRUE(room && std::holds_alternative<RoomFrame>(*room));
  EXPECT_EQ(std::get<RoomFrame>(*room).seat, 1);
  // The reader is as strict as the client's parser: a member too many, or one missing, is no frame.
  EXPECT_FALSE(ParseServerFrame(R"({"t":"pong","seq":1,"x":1})"));
  EXPECT_FALSE(ParseServerFrame(R"({"t":"bye"})"));
  // Both members are present and valid, so the order alone makes this no frame: "t" must come
  // first from the server as well.
  EXPECT_FALSE(ParseServerFrame(R"({"why":"ended","t":"bye"})"));
}

}  // namespace
}  // namespace tq::room
