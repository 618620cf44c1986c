// The friend game server's text frames read into the layer's ServerFrame.
//
// A small exact JSON reader of its own (no library, so that every backend can
// have it, the Windows cross build included): the frames are one object of a
// few integers, short ASCII strings and arrays of integers, at most 512 bytes,
// so the value tree is tiny. What the protocol never sends (booleans, null,
// non-ASCII text, numbers with a fraction or an exponent) refuses the frame as
// it is read. fuzz/server_frames_fuzzer.cpp holds it to this.
#include "platform/kit/server_frames.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tq::platform {
namespace {

// Turns a frame's text into a ServerFrame in two steps: JsonReader builds a tree of Values from
// the whole text, then ReadServerFrame() picks the frame's type by its "t" member and checks
// names, kinds and ranges through Members. A Value's kind says which of its fields count. A
// failure at any depth comes back as false or a null pointer and ends as an empty result, so a
// half-filled frame never leaves here. Members and the strings it finds point into the tree, which
// must outlive them.
struct Value {
  enum class Kind { Integer, String, Array, Object };
  Kind kind = Kind::Integer;
  std::int64_t integer = 0;
  std::string text;
  std::vector<Value> items;        // an Array's, or an Object's values
  std::vector<std::string> keys;   // an Object's, in their order: keys[i] names items[i]
};

// Deeper than a state's piles ([[card, owner], ...] in the object) is never a frame.
constexpr int kMaxDepth = 3;

// A reader for one pass: at_ is the next character not yet taken, and a successful read leaves it
// just behind what it took. After a failure the position means nothing, and the reader is given
// up.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : s_(text) {}

  std::optional<Value> Document() {
    Value v;
    skipSpace();
    if (!readValue(v, 0)) return std::nullopt;
    skipSpace();
    // Anything but white space behind the first value refuses the text, so two objects in a row
    // are no frame.
    if (at_ != s_.size()) return std::nullopt;
    return v;
  }

 private:
  // `depth` counts the containers open around this value. In a state frame the object is entered
  // at 0, the list of piles at 1 and a single pile at 2; its integers are read at 3, where a
  // further bracket would be refused. This also bounds the recursion, whatever the text holds.
  bool readValue(Value& v, int depth) {
    if (at_ >= s_.size()) return false;
    const char c = s_[at_];
    if (c == '{') return depth < kMaxDepth && readObject(v, depth + 1);
    if (c == '[') return depth < kMaxDepth && readArray(v, depth + 1);
    if (c == '"') {
      v.kind = Value::Kind::String;
      return readString(v.text);
    }
    if (c == '-' || (c >= '0' && c <= '9')) {
      v.kind = Value::Kind::Integer;
      return readInteger(v.integer);
    }
    return false;  // true, false and null are in no frame
  }

  bool readObject(Value& v, int depth) {
    v.kind = Value::Kind::Object;
    ++at_;
    skipSpace();
    if (peek('}')) return true;
    for (;;) {
      skipSpace();
      std::string key;
      // A key must follow a comma too, so {"a":1,} is refused while {} has already been taken
      // above.
      if (!peekChar('"') || !readString(key)) return false;
      // Members::Exactly() relies on this: with no key twice, an equal count and every wanted key
      // found mean that there is no extra member.
      for (const std::string& k : v.keys) {
        if (k == key) return false;  // a member twice
      }
      skipSpace();
      if (!peek(':')) return false;
      skipSpace();
      Value member;
      if (!readValue(member, depth)) return false;
      // Both lists grow together, and only once the value is read, so that keys[i] keeps naming
      // items[i].
      v.keys.push_back(std::move(key));
      v.items.push_back(std::move(member));
      skipSpace();
      if (peek('}')) return true;
      if (!peek(',')) return false;
    }
  }

  bool readArray(Value& v, int depth) {
    v.kind = Value::Kind::Array;
    ++at_;
    skipSpace();
    if (peek(']')) return true;
    for (;;) {
      skipSpace();
      Value item;
      // After a comma a closing bracket is no value, so [1,] is refused here.
      if (!readValue(item, depth)) return false;
      v.items.push_back(std::move(item));
      skipSpace();
      if (peek(']')) return true;
      if (!peek(',')) return false;
    }
  }

  bool readString(std::string& out) {
    ++at_;  // the opening quote
    while (at_ < s_.size()) {
      // Unsigned, so that bytes from 0x80 up compare as large numbers and not as negative ones.
      const unsigned char c = static_cast<unsigned char>(s_[at_++]);
      if (c == '"') return true;
      if (c < 0x20 || c >= 0x80) return false;
      if (c != '\\') {
        out.push_back(static_cast<char>(c));
        continue;
      }
      if (at_ >= s_.size()) return false;
      const char e = s_[at_++];
      switch (e) {
        case '"': case '\\': case '/': out.push_back(e); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u': {
          unsigned code = 0;
          for (int i = 0; i < 4; ++i) {
            if (at_ >= s_.size()) return false;
            const char h = s_[at_++];
            unsigned d = 0;
            if (h >= '0' && h <= '9') d = static_cast<unsigned>(h - '0');
            else if (h >= 'a' && h <= 'f') d = static_cast<unsigned>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F') d = static_cast<unsigned>(h - 'A' + 10);
            else return false;
            code = code * 16 + d;
          }
          if (code >= 0x80) return false;  // only ASCII texts are in a frame
          out.push_back(static_cast<char>(code));
          break;
        }
        default: return false;
      }
    }
    return false;  // no closing quote
  }

  // JSON's number grammar, taken only as a whole integer that fits 64 bits.
  bool readInteger(std::int64_t& out) {
    const bool negative = peek('-');
    if (at_ >= s_.size() || s_[at_] < '0' || s_[at_] > '9') return false;
    // No leading zeros: 01 and -07 are refused, while 0 and -0 both give 0.
    if (s_[at_] == '0' && at_ + 1 < s_.size() && s_[at_ + 1] >= '0' && s_[at_ + 1] <= '9') return false;
    std::uint64_t magnitude = 0;
    while (at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '9') {
      const std::uint64_t d = static_cast<std::uint64_t>(s_[at_++] - '0');
      // Tests before multiplying, so the magnitude cannot wrap. The bound is 2^63, the size of the
      // lowest negative number: after 922337203685477580 a digit 8 still passes, as (2^63 - 8) /
      // 10 is that very number, and a 9 does not.
      if (magnitude > (UINT64_C(9223372036854775808) - d) / 10) return false;
      magnitude = magnitude * 10 + d;
    }
    if (at_ < s_.size() && (s_[at_] == '.' || s_[at_] == 'e' || s_[at_] == 'E')) return false;
    // 2^63 itself is allowed only behind a minus sign.
    if (!negative && magnitude > UINT64_C(9223372036854775807)) return false;
    // Negated while unsigned, since 2^63 has no positive signed form to negate.
    out = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
  }

  void skipSpace() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n' || s_[at_] == '\r')) ++at_;
  }
  // Only looks, where peek() also steps over the character when it matches; readString() needs its
  // opening quote left in place.
  bool peekChar(char c) const { return at_ < s_.size() && s_[at_] == c; }
  bool peek(char c) {
    if (!peekChar(c)) return false;
    ++at_;
    return true;
  }

  std::string_view s_;
  std::size_t at_ = 0;
};

// The members of one frame, checked against the list of its type.
class Members {
 public:
  explicit Members(const Value& object) : o_(object) {}

  // Exactly these members, "t" first.
  bool Exactly(std::initializer_list<std::string_view> keys) const {
    // The callers' lists hold at least "t", so with equal counts front() has a key to look at. The
    // order of the other members is free.
    if (o_.keys.size() != keys.size() || o_.keys.front() != "t") return false;
    for (std::string_view k : keys) {
      if (!Find(k)) return false;
    }
    return true;
  }

  // Null for a missing member, which IntOf(), IntsOf() and Str() take as a refusal, so callers can
  // pass the result on untested.
  const Value* Find(std::string_view key) const {
    for (std::size_t i = 0; i < o_.keys.size(); ++i) {
      if (o_.keys[i] == key) return &o_.items[i];
    }
    return nullptr;
  }

  bool Int(std::string_view key, std::int64_t low, std::int64_t high, int& out) const {
    return IntOf(Find(key), low, high, out);
  }

  const std::string* Str(std::string_view key) const {
    const Value* v = Find(key);
    return v && v->kind == Value::Kind::String ? &v->text : nullptr;
  }

  template <std::size_t N>
  bool Ints(std::string_view key, std::int64_t low, std::int64_t high, std::array<int, N>& out) const {
    return IntsOf(Find(key), low, high, out);
  }

  // Both bounds are included. The cast loses nothing as long as the bounds themselves fit an int,
  // which holds for every range used here, the largest ending at kMaxCounter.
  static bool IntOf(const Value* v, std::int64_t low, std::int64_t high, int& out) {
    if (!v || v->kind != Value::Kind::Integer || v->integer < low || v->integer > high) return false;
    out = static_cast<int>(v->integer);
    return true;
  }

  template <std::size_t N>
  static bool IntsOf(const Value* v, std::int64_t low, std::int64_t high, std::array<int, N>& out) {
    // The length must be exactly N: a shorter or longer array is refused, not padded or cut.
    if (!v || v->kind != Value::Kind::Array || v->items.size() != N) return false;
    for (std::size_t i = 0; i < N; ++i) {
      if (!IntOf(&v->items[i], low, high, out[i])) return false;
    }
    return true;
  }

 private:
  const Value& o_;
};

constexpr std::int64_t kMaxCounter = 2147483647;  // a seq's and a ver's top
constexpr int kTopCard = 27;                       // the king of suit 1: 2 x 13 + 1
constexpr int kTopTotal = 145;                     // five deals of the largest score, 29
constexpr int kTopScore = 29;

template <typename Enum, std::size_t N>
bool Named(const std::string* name, const std::array<std::string_view, N>& names, Enum& out) {
  // The position in the table becomes the enum's value, so a table and its enum must keep the same
  // order: "play" is entry 3 of kPhases and gives the phase numbered 3.
  if (!name) return false;
  for (std::size_t i = 0; i < N; ++i) {
    if (*name == names[i]) {
      out = static_cast<Enum>(i);
      return true;
    }
  }
  return false;
}

constexpr std::array<std::string_view, 6> kPhases = {"wait", "intro", "count", "play", "result", "over"};
constexpr std::array<std::string_view, 11> kCauses = {"",     "join", "deal",   "count", "turnup", "play",
                                                      "away", "back", "resume", "end",   "again"};
constexpr std::array<std::string_view, 4> kRefusals = {"wrong", "locked", "stale", "phase"};
constexpr std::array<std::string_view, 4> kByes = {"shutdown", "ended", "walkover", "timeout"};

// A card number 2 to 27, or 0; never 1.
template <std::size_t N>
bool Cards(const std::array<int, N>& cards) {
  for (int c : cards) {
    if (c == 1) return false;
  }
  return true;
}

bool ReadState(const Members& m, FriendState& s) {
  if (!m.Exactly({"t", "ver", "phase", "deal", "you", "opp", "piles", "decks", "count", "friend", "grace", "lock",
                  "winner", "score", "totals", "again", "ev", "by", "slot", "pile", "seq"})) {
    return false;
  }
  // Cannot be null, as Exactly() has just found the key; its kind is still open.
  const Value* piles = m.Find("piles");
  if (piles->kind != Value::Kind::Array || piles->items.size() != 2) return false;
  for (std::size_t p = 0; p < 2; ++p) {
    // One range serves both numbers of a pile, and the rest of the line narrows it: the card is 0
    // or 2 to 27, the owner 0 or 1. So [27, 1] passes, while [1, 0] and [5, 2] do not.
    if (!Members::IntsOf(&piles->items[p], 0, kTopCard, s.piles[p]) || s.piles[p][0] == 1 || s.piles[p][1] > 1) {
      return false;
    }
  }
  // Stops at the first member out of range, leaving `s` partly filled; the caller then drops the
  // whole frame.
  return m.Int("ver", 1, kMaxCounter, s.ver) && Named(m.Str("phase"), kPhases, s.phase) &&
         m.Int("deal", 0, 5, s.deal) && m.Ints("you", 0, kTopCard, s.you) && Cards(s.you) &&
         m.Ints("opp", 0, kTopCard, s.opp) && Cards(s.opp) && m.Ints("decks", 0, 26, s.decks) &&
         m.Int("count", 0, 3, s.count) && m.Int("friend", 0, 2, s.friendHere) && m.Int("grace", 0, 20, s.grace) &&
         m.Int("lock", 0, 1000, s.lock) && m.Int("winner", -1, 2, s.winner) && m.Int("score", 0, kTopScore, s.score) &&
         m.Ints("totals", 0, kTopTotal, s.totals) && m.Ints("again", 0, 1, s.again) &&
         Named(m.Str("ev"), kCauses, s.ev) && m.Int("by", -1, 1, s.by) && m.Int("slot", -1, 3, s.slot) &&
         m.Int("pile", -1, 1, s.pile) && m.Int("seq", -1, kMaxCounter, s.seq);
}

// A code as the server writes it: a node letter, then 10 of the code alphabet, in capitals.
bool RoomCode(const std::string& code) {
  constexpr std::string_view kAlphabet = kRoomCodeAlphabet;
  // The length is tested first, so an empty code is refused before its first letter is looked at.
  if (code.size() != 1 + kRoomCodeRandom || code[0] < 'A' || code[0] > 'Z') return false;
  for (std::size_t i = 1; i < code.size(); ++i) {
    if (kAlphabet.find(code[i]) == std::string_view::npos) return false;
  }
  return true;
}

bool Token(const std::string& token) {
  if (token.size() != 32) return false;
  for (char c : token) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

}  // namespace

std::optional<ServerFrame> ReadServerFrame(std::string_view text) {
  // Tested before parsing, which bounds the size of the tree and the cost of the searches through
  // its keys.
  if (text.size() > kMaxServerFrameBytes) return std::nullopt;
  std::optional<Value> doc = JsonReader(text).Document();
  // An array, a bare string or number, and an empty object are all valid to the reader but not a
  // frame.
  if (!doc || doc->kind != Value::Kind::Object || doc->keys.empty()) return std::nullopt;
  const Members m(*doc);
  const std::string* t = m.Str("t");
  if (!t) return std::nullopt;
  ServerFrame f;
  if (*t == "state") {
    f.type = ServerFrame::Type::State;
    if (!ReadState(m, f.state)) return std::nullopt;
    return f;
  }
  if (*t == "room") {
    f.type = ServerFrame::Type::Room;
    const std::string* code = m.Str("code");
    const std::string* token = m.Str("token");
    // The pointers are tested before they are followed, so the order within this condition
    // matters. Code and token are copied into the frame only once all has passed, because the tree
    // ends with this call.
    if (!m.Exactly({"t", "code", "seat", "token"}) || !code || !RoomCode(*code) || !m.Int("seat", 0, 1, f.seat) ||
        !token || !Token(*token)) {
      return std::nullopt;
    }
    f.code = *code;
    f.token = *token;
    return f;
  }
  if (*t == "refused") {
    f.type = ServerFrame::Type::Refused;
    // Starts at 0, unlike the seq of a state, which may be -1.
    if (!m.Exactly({"t", "seq", "why"}) || !m.Int("seq", 0, kMaxCounter, f.seq) ||
        !Named(m.Str("why"), kRefusals, f.why)) {
      return std::nullopt;
    }
    return f;
  }
  if (*t == "pong") {
    f.type = ServerFrame::Type::Pong;
    if (!m.Exactly({"t", "seq"}) || !m.Int("seq", 0, kMaxCounter, f.seq)) return std::nullopt;
    return f;
  }
  if (*t == "bye") {
    f.type = ServerFrame::Type::Bye;
    if (!m.Exactly({"t", "why"}) || !Named(m.Str("why"), kByes, f.bye)) return std::nullopt;
    return f;
  }
  // An unknown type is refused like a malformed frame; the caller cannot tell the two apart.
  return std::nullopt;
}

}  // namespace tq::platform
