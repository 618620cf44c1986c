// Protocol v1: the client's frames parsed exactly (a streaming parse, so that a member given twice is seen), the server's written.
#include "room/protocol.h"

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/monotonic_resource.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>

#include <algorithm>
#include <charconv>

namespace tq::room {

namespace {

namespace json = boost::json;

// One member of a client's object: its name and its value, which is a string,
// an integer or a boolean (anything else refuses the frame as it is read).
struct Member {
  // The kind says which one of text, integer and boolean holds the value; the other two keep their
  // defaults. A new member says String until its value arrives, and the parser reports an error
  // for a key that has no value.
  enum class Kind { String, Integer, Boolean };
  std::string key;
  Kind kind = Kind::String;
  std::string text;
  std::int64_t integer = 0;
  bool boolean = false;
};

// No message has more members than this, a longer key or a longer string.
constexpr std::size_t kMaxMembers = 4;
// Both bounds leave room above what the messages need (the longest key is "token" with 5
// characters, the longest valid string a token of 32), so the exact checks come later, in Exactly
// and Token.
constexpr std::size_t kMaxKey = 8;
constexpr std::size_t kMaxString = 40;

// The events of one client frame: a single flat object, its first member "t",
// no member twice. A false return stops the parse; the frame is then refused.
class FlatObjectHandler {
 public:
  // basic_parser reads these four constants from its handler and fails the parse itself when one
  // is exceeded: a fifth member or a string of 41 characters ends in an error without a test in
  // the callbacks.
  static constexpr std::size_t max_array_size = 0;
  static constexpr std::size_t max_object_size = kMaxMembers;
  static constexpr std::size_t max_string_size = kMaxString;
  static constexpr std::size_t max_key_size = kMaxKey;

  // In the order they were read; Interpret takes the first one as the type.
  std::vector<Member> members;

  bool on_document_begin(json::error_code&) { return true; }
  bool on_document_end(json::error_code&) { return true; }
  bool on_array_begin(json::error_code& ec) { return Refuse(ec); }
  bool on_array_end(std::size_t, json::error_code& ec) { return Refuse(ec); }
  // The depth is tested before it is raised, so the outer object finds 0 and passes, while an
  // object given as a member's value finds 1 and is refused.
  bool on_object_begin(json::error_code& ec) {
    if (depth_++ != 0) return Refuse(ec);
    return true;
  }
  bool on_object_end(std::size_t, json::error_code&) {
    --depth_;
    return true;
  }
  // The parser may hand over a string in pieces, for instance around an escape; the pieces wait in
  // part_ until on_string brings the last one.
  bool on_string_part(json::string_view s, std::size_t, json::error_code&) {
    part_.append(s.data(), s.size());
    return true;
  }
  bool on_string(json::string_view s, std::size_t, json::error_code& ec) {
    std::string text = Whole(s);
    Member* m = Value(ec);
    if (!m) return false;
    m->kind = Member::Kind::String;
    m->text = std::move(text);
    return true;
  }
  bool on_key_part(json::string_view s, std::size_t, json::error_code&) {
    part_.append(s.data(), s.size());
    return true;
  }
  // The tests run on the whole key with its escapes resolved, so a key spelled with an escape
  // counts as the same name, both for the "t" rule and for duplicates.
  bool on_key(json::string_view s, std::size_t, json::error_code& ec) {
    std::string key = Whole(s);
    if (members.empty() && key != "t") return Refuse(ec);
    for (const Member& m : members) {
      // With seq given twice, the frame is refused at the second key, before its value is read.
      // Find can therefore stop at the first match.
      if (m.key == key) return Refuse(ec);
    }
    // The member is added without its value, and clearing valued_ lets Value hand it out exactly
    // once.
    members.emplace_back().key = std::move(key);
    valued_ = false;
    return true;
  }
  bool on_number_part(json::string_view, json::error_code&) { return true; }
  // Any signed 64-bit integer is taken here; the range of each member is tested later by
  // IntegerIn, when the message type is known.
  bool on_int64(std::int64_t i, json::string_view, json::error_code& ec) {
    Member* m = Value(ec);
    if (!m) return false;
    m->kind = Member::Kind::Integer;
    m->integer = i;
    return true;
  }
  // Past the range of a signed 64-bit integer: out of every member's range.
  bool on_uint64(std::uint64_t, json::string_view, json::error_code& ec) { return Refuse(ec); }
  // A number written with a fraction or an exponent is not an integer here, whatever its value.
  bool on_double(double, json::string_view, json::error_code& ec) { return Refuse(ec); }
  bool on_bool(bool b, json::error_code& ec) {
    Member* m = Value(ec);
    if (!m) return false;
    m->kind = Member::Kind::Boolean;
    m->boolean = b;
    return true;
  }
  // With null refused here, a member that is present has a real value, and Interpret need only
  // tell missing from present.
  bool on_null(json::error_code& ec) { return Refuse(ec); }
  bool on_comment_part(json::string_view, json::error_code& ec) { return Refuse(ec); }
  bool on_comment(json::string_view, json::error_code& ec) { return Refuse(ec); }

 private:
  // A callback that returns false must also set the error code, which is how the parser learns why
  // it stopped. ParseClientFrame only tests that some error is set, so one code serves every
  // refusal.
  static bool Refuse(json::error_code& ec) {
    ec = json::error::syntax;
    return false;
  }
  // A string or key whose last part is s, with the parts before it; the next one starts empty.
  std::string Whole(json::string_view s) {
    part_.append(s.data(), s.size());
    // A moved-from string has an unspecified value, so the clear that follows is what guarantees
    // that the next key or string starts empty.
    std::string whole = std::move(part_);
    part_.clear();
    return whole;
  }
  // The member whose value has just been read; a value outside the object (a
  // bare string or number) is no message.
  Member* Value(json::error_code& ec) {
    // A value is taken only directly inside the outer object, after a key, and once for that key.
    // The pointer returned is for immediate use: the next key may make the vector move its
    // members.
    if (depth_ != 1 || members.empty() || valued_) {
      Refuse(ec);
      return nullptr;
    }
    valued_ = true;
    return &members.back();
  }

  // 0 outside the object, 1 inside it; on_object_begin keeps it from going deeper.
  int depth_ = 0;
  // True when no key is waiting for its value, hence true at the start, before any key has been
  // read.
  bool valued_ = true;
  // Shared by keys and strings, which works because the parser finishes one before it starts the
  // next; Whole empties it each time.
  std::string part_;
};

// The pointer leads into the vector and holds only while the vector is unchanged; null means that
// the member is missing.
const Member* Find(const std::vector<Member>& members, std::string_view key) {
  for (const Member& m : members) {
    if (m.key == key) return &m;
  }
  return nullptr;
}

// The members are exactly `keys` (the first being "t").
bool Exactly(const std::vector<Member>& members, std::initializer_list<std::string_view> keys) {
  // Neither side holds a name twice, so equal counts and every key found leave no room for a
  // stranger. The order after "t" is free: a ping with a third member fails here by 3 against 2.
  if (members.size() != keys.size()) return false;
  for (std::string_view k : keys) {
    if (!Find(members, k)) return false;
  }
  return true;
}

// Both bounds are inclusive. A missing member, one of another kind and one out of range all give
// nothing, since each leads to the same close code.
std::optional<std::int64_t> IntegerIn(const std::vector<Member>& members, std::string_view key, std::int64_t low,
                                      std::int64_t high) {
  const Member* m = Find(members, key);
  if (!m || m->kind != Member::Kind::Integer || m->integer < low || m->integer > high) return std::nullopt;
  return m->integer;
}

// Null is accepted, so the result of Find can be passed straight in.
std::optional<std::string> Token(const Member* m) {
  if (!m || m->kind != Member::Kind::String || m->text.size() != 32) return std::nullopt;
  std::string token = m->text;
  for (char& c : token) {
    // Upper case is lowered before the test, so the test needs only one case: 'B' becomes 'b' and
    // passes, while 'G' is left as it is and is refused.
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
  }
  return token;
}

// These two keep the rule that a frame has either a message or a close code: 0, which is none of
// the close codes, goes with a message.
ParsedFrame Refused(int code) { return {std::nullopt, code}; }
ParsedFrame Parsed(ClientMessage m) { return {std::move(m), 0}; }

// The list must not be empty, which ParseClientFrame checks before the call; on_key has already
// made sure that the first member is "t".
ParsedFrame Interpret(const std::vector<Member>& members) {
  const Member& type = members.front();
  if (type.kind != Member::Kind::String) return Refused(close_code::kSchema);
  const std::string& t = type.text;
  if (t == "hello") {
    // The version first: a client of another version may send members this one does not know.
    const Member* v = Find(members, "v");
    if (!v || v->kind != Member::Kind::Integer) return Refused(close_code::kSchema);
    // This has to come before the Exactly tests: a hello with v 2 and an unknown member must get
    // kVersion, not kSchema. A v that is no integer says nothing about a version and stays
    // kSchema.
    if (v->integer != kProtocolVersion) return Refused(close_code::kVersion);
    if (Exactly(members, {"t", "v"})) return Parsed(HelloMessage{});
    if (!Exactly(members, {"t", "v", "token"})) return Refused(close_code::kSchema);
    std::optional<std::string> token = Token(Find(members, "token"));
    // A malformed token refuses the frame; it is not treated as a hello without a token.
    if (!token) return Refused(close_code::kSchema);
    return Parsed(HelloMessage{std::move(token)});
  }
  if (t == "play") {
    if (!Exactly(members, {"t", "slot", "seq", "ver"})) return Refused(close_code::kSchema);
    const auto slot = IntegerIn(members, "slot", 0, 3);
    const auto seq = IntegerIn(members, "seq", 0, kMaxSeq);
    const auto ver = IntegerIn(members, "ver", 0, kMaxVersion);
    if (!slot || !seq || !ver) return Refused(close_code::kSchema);
    // The narrowing to int cannot lose anything, since slot has been held to 0 to 3.
    return Parsed(PlayMessage{static_cast<int>(*slot), *seq, *ver});
  }
  if (t == "ping") {
    if (!Exactly(members, {"t", "seq"})) return Refused(close_code::kSchema);
    const auto seq = IntegerIn(members, "seq", 0, kMaxSeq);
    if (!seq) return Refused(close_code::kSchema);
    return Parsed(PingMessage{*seq});
  }
  if (t == "away") {
    const Member* on = Find(members, "on");
    // The order matters: when "on" is missing the pointer is null, and Exactly fails first, so the
    // pointer is not followed.
    if (!Exactly(members, {"t", "on"}) || on->kind != Member::Kind::Boolean) return Refused(close_code::kSchema);
    return Parsed(AwayMessage{on->boolean});
  }
  if (t == "again") {
    if (!Exactly(members, {"t"})) return Refused(close_code::kSchema);
    return Parsed(AgainMessage{});
  }
  return Refused(close_code::kSchema);
}

// --- writing -------------------------------------------------------------------------

// The server's frames hold integers and strings of the program's own (names,
// codes and tokens of a readable alphabet), which need no escaping.
class Writer {
 public:
  // The type is written here so that "t" is the first member, as both readers demand. Each later
  // member can then begin with a comma without asking whether it is the first. The reserved size
  // only saves reallocations and is no limit.
  explicit Writer(std::string_view type) {
    out_.reserve(320);
    out_ += R"({"t":")";
    out_ += type;
    out_ += '"';
  }
  Writer& Int(std::string_view key, std::int64_t v) {
    Key(key);
    Number(v);
    return *this;
  }
  // The value is copied between the quotes as it stands, so it must hold no quote, backslash or
  // control character.
  Writer& Str(std::string_view key, std::string_view v) {
    Key(key);
    out_ += '"';
    out_ += v;
    out_ += '"';
    return *this;
  }
  template <std::size_t N>
  Writer& Ints(std::string_view key, const std::array<int, N>& v) {
    Key(key);
    List(v);
    return *this;
  }
  // Writes two nested pairs, left pile first: cards 14 and 3 with owners 0 and 1 become
  // [[14,0],[3,1]].
  Writer& Piles(std::string_view key, const std::array<std::array<int, 2>, 2>& v) {
    Key(key);
    out_ += '[';
    List(v[0]);
    out_ += ',';
    List(v[1]);
    out_ += ']';
    return *this;
  }
  // Closes the object and moves the text out, so it must be the last call on a Writer. The
  // explicit move is needed because a returned data member would otherwise be copied.
  std::string Done() {
    out_ += '}';
    return std::move(out_);
  }

 private:
  void Key(std::string_view key) {
    out_ += ",\"";
    out_ += key;
    out_ += "\":";
  }
  // The longest value, the lowest 64-bit integer, takes 20 characters with its sign, so to_chars
  // cannot run out of room. It writes no terminating zero, hence the append by range.
  void Number(std::int64_t v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, r.ptr);
  }
  template <std::size_t N>
  void List(const std::array<int, N>& v) {
    out_ += '[';
    for (std::size_t i = 0; i < N; ++i) {
      if (i) out_ += ',';
      Number(v[i]);
    }
    out_ += ']';
  }
  std::string out_;
};

// --- reading the server's frames ----------------------------------------------------

// The object's members are exactly `keys`, "t" first.
bool ExactKeys(const json::object& o, std::initializer_list<std::string_view> keys) {
  // The first member may be read because the sizes are equal and every caller's list has at least
  // "t". Boost.JSON keeps the members in the order of the text, so begin() is the first one
  // written.
  if (o.size() != keys.size() || o.begin()->key() != "t") return false;
  for (std::string_view k : keys) {
    if (!o.contains(json::string_view(k.data(), k.size()))) return false;
  }
  return true;
}

// Boost.JSON stores an integer that fits as int64 and uses uint64 only above that range, so this
// kind test refuses no integer within the bounds. A number written as 1.0 is a double and is
// refused.
std::optional<std::int64_t> IntAt(const json::object& o, std::string_view key, std::int64_t low, std::int64_t high) {
  const json::value* v = o.if_contains(json::string_view(key.data(), key.size()));
  if (!v || !v->is_int64() || v->get_int64() < low || v->get_int64() > high) return std::nullopt;
  return v->get_int64();
}

// The integer at key, if it is in [low, high], put into out (an int: every such range fits).
bool IntInto(const json::object& o, std::string_view key, int low, int high, int& out) {
  const auto v = IntAt(o, key, low, high);
  if (v) out = static_cast<int>(*v);
  return v.has_value();
}

// Returns a copy, so the string outlives the parsed value and the buffer it lies in.
std::optional<std::string> StrAt(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(json::string_view(key.data(), key.size()));
  if (!v || !v->is_string()) return std::nullopt;
  return std::string(v->get_string());
}

// The length must match the target array exactly. Elements are stored as they pass, so after a
// failure out may be partly filled; ReadState then drops the whole frame.
template <std::size_t N>
bool IntsAt(const json::value* v, std::array<int, N>& out, int low, int high) {
  if (!v || !v->is_array() || v->get_array().size() != N) return false;
  for (std::size_t i = 0; i < N; ++i) {
    const json::value& e = v->get_array()[i];
    if (!e.is_int64() || e.get_int64() < low || e.get_int64() > high) return false;
    out[i] = static_cast<int>(e.get_int64());
  }
  return true;
}

// The position of the name becomes the enumerator: "count" is at index 2 of kPhaseNames and gives
// Phase::Count. An absent name passes through as nothing, so StrAt can be nested in the call.
template <typename Enum, std::size_t N>
std::optional<Enum> Named(const std::optional<std::string>& name, const std::array<std::string_view, N>& names) {
  if (!name) return std::nullopt;
  for (std::size_t i = 0; i < N; ++i) {
    if (*name == names[i]) return static_cast<Enum>(i);
  }
  return std::nullopt;
}

// Each of these four tables must keep the order of its enum in the header, because Named and the
// name functions convert by position alone. A new enumerator needs its name at the same place.
constexpr std::array<std::string_view, 6> kPhaseNames = {"wait", "intro", "count", "play", "result", "over"};
// The same word may stand at different positions in different tables: "count" is 3 here and 2
// among the phases, so the table passed to Named must belong to the enum.
constexpr std::array<std::string_view, 11> kEventNames = {"",     "join", "deal", "count",  "turnup", "play",
                                                          "away", "back", "resume", "end", "again"};
constexpr std::array<std::string_view, 4> kRefusalNames = {"wrong", "locked", "stale", "phase"};
constexpr std::array<std::string_view, 4> kByeNames = {"shutdown", "ended", "walkover", "timeout"};

// The key list is the same as the one WriteState writes. A member added to the frame has to be
// added there, to this list and to the reads below, or every state is refused.
std::optional<StateFrame> ReadState(const json::object& o) {
  if (!ExactKeys(o, {"t", "ver", "phase", "deal", "you", "opp", "piles", "decks", "count", "friend", "grace", "lock",
                     "winner", "score", "totals", "again", "ev", "by", "slot", "pile", "seq"})) {
    return std::nullopt;
  }
  StateFrame f;
  const auto ver = IntAt(o, "ver", 1, kMaxVersion);
  const auto phase = Named<Phase>(StrAt(o, "phase"), kPhaseNames);
  const auto ev = Named<StateEvent>(StrAt(o, "ev"), kEventNames);
  const auto seq = IntAt(o, "seq", -1, kMaxSeq);
  // The members that can be absent in meaning (winner, by, slot, pile and seq) start at -1, which
  // is also their default in StateFrame. IntInto writes straight into the frame, which is
  // discarded if any test fails.
  if (!ver || !phase || !ev || !seq || !IntInto(o, "deal", 0, 5, f.deal) || !IntInto(o, "count", 0, 3, f.count) ||
      !IntInto(o, "friend", 0, 2, f.friendState) || !IntInto(o, "grace", 0, 20, f.grace) ||
      !IntInto(o, "lock", 0, 1000, f.lock) || !IntInto(o, "winner", -1, 2, f.winner) ||
      !IntInto(o, "score", 0, 29, f.score) || !IntInto(o, "by", -1, 1, f.by) || !IntInto(o, "slot", -1, 3, f.slot) ||
      !IntInto(o, "pile", -1, 1, f.pile)) {
    return std::nullopt;
  }
  f.ver = *ver;
  f.phase = *phase;
  f.ev = *ev;
  f.seq = *seq;
  const json::value* piles = o.if_contains("piles");
  if (!piles || !piles->is_array() || piles->get_array().size() != 2) return std::nullopt;
  for (std::size_t p = 0; p < 2; ++p) {
    // One range serves both numbers of the pair, so the owner needs the narrower test that
    // follows: [14,2] passes here and is refused there.
    if (!IntsAt(&piles->get_array()[p], f.piles[p], 0, 27)) return std::nullopt;
    if (f.piles[p][1] > 1) return std::nullopt;
  }
  if (!IntsAt(o.if_contains("you"), f.you, 0, 27) || !IntsAt(o.if_contains("opp"), f.opp, 0, 27) ||
      !IntsAt(o.if_contains("decks"), f.decks, 0, 26) || !IntsAt(o.if_contains("totals"), f.totals, 0, 145) ||
      !IntsAt(o.if_contains("again"), f.again, 0, 1)) {
    return std::nullopt;
  }
  // A card is 2 to 27, or 0.
  for (const auto* cards : {&f.you, &f.opp}) {
    // The range 0 to 27 lets 1 through, so it is ruled out separately: a hand of 0, 2, 27, 1 is
    // refused here.
    if (std::count(cards->begin(), cards->end(), 1) != 0) return std::nullopt;
  }
  // Only the card of each pile is tested, because 1 is a valid owner.
  if (f.piles[0][0] == 1 || f.piles[1][0] == 1) return std::nullopt;
  return f;
}

// A hello of another version may hold what this version refuses to read (an
// array, an object): read as any JSON, it still gets its own close code.
bool OtherVersionHello(std::string_view text) {
  // Reached only after the strict parse has failed. A hello with v 2 and an array member stops
  // that parse at the array, yet is recognised here and gets kVersion; the same frame with v 1
  // gives false and stays kSchema.
  json::error_code ec;
  const json::value v = json::parse(json::string_view(text.data(), text.size()), ec);
  if (ec || !v.is_object() || v.get_object().empty()) return false;
  const json::object& o = v.get_object();
  const json::value* version = o.if_contains("v");
  return o.begin()->key() == "t" && o.begin()->value() == "hello" && version && version->is_int64() &&
         version->get_int64() != kProtocolVersion;
}

}  // namespace

ParsedFrame ParseClientFrame(std::string_view text) {
  // The length is tested before any parsing, which also bounds the second parse in
  // OtherVersionHello. 256 bytes still pass, 257 do not.
  if (text.size() > kMaxClientFrame) return Refused(close_code::kTooBig);
  json::basic_parser<FlatObjectHandler> parser{json::parse_options{}};
  json::error_code ec;
  // The false says that no more text follows, so a frame cut off in the middle is an error instead
  // of a parse waiting for its rest.
  const std::size_t used = parser.write_some(false, text.data(), text.size(), ec);
  const std::vector<Member>& members = parser.handler().members;
  // An error alone is not enough: text after the object shows up as used falling short of the
  // size, and {} parses well but has no members, which Interpret could not take.
  if (ec || used != text.size() || !parser.done() || members.empty()) {
    return Refused(OtherVersionHello(text) ? close_code::kVersion : close_code::kSchema);
  }
  return Interpret(members);
}

std::optional<std::string> NormalizeRoomCode(std::string_view text) {
  // One node letter and 10 further characters: 11 in all. Spaces or dashes are not stripped, so a
  // code containing them is refused.
  if (text.size() != 1 + kCodeRandomChars) return std::nullopt;
  std::string code(text);
  for (char& c : code) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (code[0] < 'A' || code[0] > 'Z') return std::nullopt;
  for (std::size_t i = 1; i < code.size(); ++i) {
    if (kCodeAlphabet.find(code[i]) == std::string_view::npos) return std::nullopt;
  }
  return code;
}

std::string WriteRoom(const RoomFrame& f) {
  return Writer("room").Str("code", f.code).Int("seat", f.seat).Str("token", f.token).Done();
}

// The values are written without a range check; ReadState is the side that holds them to their
// ranges.
std::string WriteState(const StateFrame& f) {
  return Writer("state")
      .Int("ver", f.ver)
      .Str("phase", PhaseName(f.phase))
      .Int("deal", f.deal)
      .Ints("you", f.you)
      .Ints("opp", f.opp)
      .Piles("piles", f.piles)
      .Ints("decks", f.decks)
      .Int("count", f.count)
      .Int("friend", f.friendState)
      .Int("grace", f.grace)
      .Int("lock", f.lock)
      .Int("winner", f.winner)
      .Int("score", f.score)
      .Ints("totals", f.totals)
      .Ints("again", f.again)
      .Str("ev", EventName(f.ev))
      .Int("by", f.by)
      .Int("slot", f.slot)
      .Int("pile", f.pile)
      .Int("seq", f.seq)
      .Done();
}

std::string WriteRefused(const RefusedFrame& f) {
  return Writer("refused").Int("seq", f.seq).Str("why", RefusalName(f.why)).Done();
}

std::string WritePong(const PongFrame& f) { return Writer("pong").Int("seq", f.seq).Done(); }

std::string WriteBye(const ByeFrame& f) { return Writer("bye").Str("why", ByeName(f.why)).Done(); }

// Every failure gives the same empty result, whether the text is too long, no JSON, of an unknown
// type or wrong in one member.
std::optional<ServerMessage> ParseServerFrame(std::string_view text) {
  if (text.size() > kMaxServerFrame) return std::nullopt;
  // A frame this short parses within a buffer on the stack.
  unsigned char buffer[4096];
  // Declared before the parsed value so that it is destroyed after it, since the value's storage
  // lies in it. If the buffer runs out, the resource goes on with heap memory.
  json::monotonic_resource memory(buffer, sizeof buffer);
  json::error_code ec;
  const json::value v = json::parse(json::string_view(text.data(), text.size()), ec, &memory);
  if (ec || !v.is_object() || v.get_object().empty()) return std::nullopt;
  const json::object& o = v.get_object();
  // Only the type's value is read here; that "t" comes first is checked by ExactKeys in each
  // branch.
  const std::optional<std::string> t = StrAt(o, "t");
  if (!t) return std::nullopt;
  if (*t == "state") {
    std::optional<StateFrame> f = ReadState(o);
    if (!f) return std::nullopt;
    return *f;
  }
  if (*t == "room") {
    const auto code = StrAt(o, "code");
    const auto seat = IntAt(o, "seat", 0, 1);
    const auto token = StrAt(o, "token");
    // The code must already be canonical: normalizing has to succeed and change nothing, so a
    // lower-case code is refused here although NormalizeRoomCode accepts it. Reading the members
    // before ExactKeys does no harm, as a missing one merely gives nothing.
    if (!ExactKeys(o, {"t", "code", "seat", "token"}) || !code || !NormalizeRoomCode(*code) ||
        *NormalizeRoomCode(*code) != *code || !seat || !token || token->size() != 32) {
      return std::nullopt;
    }
    return RoomFrame{*code, static_cast<int>(*seat), *token};
  }
  if (*t == "refused") {
    // Starts at 0, as a play's seq does; the -1 that a state may carry is not accepted here.
    const auto seq = IntAt(o, "seq", 0, kMaxSeq);
    const auto why = Named<Refusal>(StrAt(o, "why"), kRefusalNames);
    if (!ExactKeys(o, {"t", "seq", "why"}) || !seq || !why) return std::nullopt;
    return RefusedFrame{*seq, *why};
  }
  if (*t == "pong") {
    const auto seq = IntAt(o, "seq", 0, kMaxSeq);
    if (!ExactKeys(o, {"t", "seq"}) || !seq) return std::nullopt;
    return PongFrame{*seq};
  }
  if (*t == "bye") {
    const auto why = Named<ByeReason>(StrAt(o, "why"), kByeNames);
    if (!ExactKeys(o, {"t", "why"}) || !why) return std::nullopt;
    return ByeFrame{*why};
  }
  return std::nullopt;
}

// These four undo Named by indexing the same tables. The index is not checked, so the argument
// must be a declared enumerator; the views point to string literals and stay valid for the whole
// run.
std::string_view PhaseName(Phase p) { return kPhaseNames[static_cast<std::size_t>(p)]; }
std::string_view EventName(StateEvent e) { return kEventNames[static_cast<std::size_t>(e)]; }
std::string_view RefusalName(Refusal r) { return kRefusalNames[static_cast<std::size_t>(r)]; }
std::string_view ByeName(ByeReason b) { return kByeNames[static_cast<std::size_t>(b)]; }

}  // namespace tq::room
