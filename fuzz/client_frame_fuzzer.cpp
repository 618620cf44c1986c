// libFuzzer entry point: the friend game's client-frame parser against a plain reading of the same schema.
#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "require.h"
#include "room/protocol.h"
#include "top_level_keys.h"

namespace tq::room {
namespace {

namespace json = boost::json;
using fuzz::Require;
using fuzz::TopLevelKeys;

// Checks ParseClientFrame on arbitrary bytes by comparing it with a second reading of the same
// rules. LLVMFuzzerTestOneInput gives each input to the parser and to Reference, which parses the
// whole JSON value and tests its members with Has and IntIn, then requires the same close code
// and, through Same, the same message. An accepted message is put back into JSON by Written and
// parsed once more, which must give an equal message.
bool Has(const json::object& o, std::initializer_list<const char*> keys) {
  // With the sizes equal and the listed keys distinct, finding each of them also proves that there
  // is no other member.
  if (o.size() != keys.size()) return false;
  for (const char* k : keys) {
    if (!o.contains(k)) return false;
  }
  return true;
}

// The key must be present, since at() throws otherwise; callers test Has first. Boost.JSON reads
// 1.0 or 1e0 as a double, so those fail even where 1 would pass.
bool IntIn(const json::object& o, const char* key, std::int64_t low, std::int64_t high) {
  const json::value& v = o.at(key);
  return v.is_int64() && v.get_int64() >= low && v.get_int64() <= high;
}

// The schema read from the whole parsed value, in the order the protocol
// states its rules: size, JSON, a hello of another version, a member twice,
// then each type's members.
ParsedFrame Reference(std::string_view text) {
  if (text.size() > kMaxClientFrame) return {std::nullopt, close_code::kTooBig};
  const ParsedFrame schema{std::nullopt, close_code::kSchema};
  json::error_code ec;
  const json::value v = json::parse(json::string_view(text.data(), text.size()), ec);
  if (ec || !v.is_object() || v.get_object().empty()) return schema;
  const json::object& o = v.get_object();
  // The object keeps the order of the text, so this demands that t comes first.
  if (o.begin()->key() != "t" || !o.begin()->value().is_string()) return schema;
  const json::string& t = o.begin()->value().get_string();
  const json::value* version = o.if_contains("v");
  // Tested before the other members, so a hello with v at 2 gives kVersion even if it also carries
  // an unknown member. A v that is not an integer falls through to the schema code.
  if (t == "hello" && version && version->is_int64() && version->get_int64() != kProtocolVersion) {
    return {std::nullopt, close_code::kVersion};
  }
  // The parsed object holds one entry per name: for {"t":"ping","seq":1,"seq":2} its size is 2
  // while the text has 3 keys, which gives the repeat away.
  if (TopLevelKeys(text) != o.size()) return schema;
  if (t == "hello") {
    if (Has(o, {"t", "v"}) && IntIn(o, "v", 1, 1)) return {HelloMessage{}, 0};
    if (!Has(o, {"t", "v", "token"}) || !IntIn(o, "v", 1, 1) || !o.at("token").is_string()) return schema;
    std::string token(o.at("token").get_string());
    if (token.size() != 32) return schema;
    for (char& c : token) {
      // Upper-case digits are folded before the test, so the expected token is in lower case
      // whatever the client wrote.
      if (c >= 'A' && c <= 'F') c = static_cast<char>(c + ('a' - 'A'));
      if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return schema;
    }
    return {HelloMessage{token}, 0};
  }
  if (t == "play") {
    if (!Has(o, {"t", "slot", "seq", "ver"}) || !IntIn(o, "slot", 0, 3) || !IntIn(o, "seq", 0, kMaxSeq) ||
        !IntIn(o, "ver", 0, kMaxVersion)) {
      return schema;
    }
    return {PlayMessage{static_cast<int>(o.at("slot").get_int64()), o.at("seq").get_int64(),
                        o.at("ver").get_int64()},
            0};
  }
  if (t == "ping") {
    if (!Has(o, {"t", "seq"}) || !IntIn(o, "seq", 0, kMaxSeq)) return schema;
    return {PingMessage{o.at("seq").get_int64()}, 0};
  }
  if (t == "away") {
    if (!Has(o, {"t", "on"}) || !o.at("on").is_bool()) return schema;
    return {AwayMessage{o.at("on").get_bool()}, 0};
  }
  if (t == "again" && Has(o, {"t"})) return {AgainMessage{}, 0};
  return schema;
}

bool Same(const ClientMessage& a, const ClientMessage& b) {
  // Once the indexes are equal, each std::get below is certain to find its type. AgainMessage is
  // compared by index alone.
  if (a.index() != b.index()) return false;
  if (const auto* h = std::get_if<HelloMessage>(&a)) return h->token == std::get<HelloMessage>(b).token;
  if (const auto* p = std::get_if<PlayMessage>(&a)) {
    const auto& q = std::get<PlayMessage>(b);
    return p->slot == q.slot && p->seq == q.seq && p->ver == q.ver;
  }
  if (const auto* p = std::get_if<PingMessage>(&a)) return p->seq == std::get<PingMessage>(b).seq;
  if (const auto* w = std::get_if<AwayMessage>(&a)) return w->on == std::get<AwayMessage>(b).on;
  return true;
}

// The message written as a client writes it.
std::string Written(const ClientMessage& m) {
  if (const auto* h = std::get_if<HelloMessage>(&m)) {
    // The token goes in without escaping, which works because an accepted one holds only hex
    // digits.
    return h->token ? R"({"t":"hello","v":1,"token":")" + *h->token + R"("})" : R"({"t":"hello","v":1})";
  }
  if (const auto* p = std::get_if<PlayMessage>(&m)) {
    return R"({"t":"play","slot":)" + std::to_string(p->slot) + R"(,"seq":)" + std::to_string(p->seq) +
           R"(,"ver":)" + std::to_string(p->ver) + "}";
  }
  if (const auto* p = std::get_if<PingMessage>(&m)) return R"({"t":"ping","seq":)" + std::to_string(p->seq) + "}";
  if (const auto* w = std::get_if<AwayMessage>(&m)) return w->on ? R"({"t":"away","on":true})" : R"({"t":"away","on":false})";
  return R"({"t":"again"})";
}

}  // namespace
}  // namespace tq::room

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tq::room;
  // Exactly sized, so that AddressSanitizer sees any read past the end.
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const ParsedFrame got = ParseClientFrame(bytes);
  // Either a message or a close code, never both, and only the parser's codes.
  Require(got.message.has_value() == (got.close == 0));
  Require(got.message || got.close == close_code::kTooBig || got.close == close_code::kSchema ||
          got.close == close_code::kVersion);
  const ParsedFrame expected = Reference(bytes);
  Require(got.close == expected.close);
  if (got.message) {
    // expected.message can be read here: the close codes are equal, and Reference pairs 0 with a
    // message and its other codes with none.
    Require(Same(*got.message, *expected.message));
    // What was read, written again, reads back the same.
    const ParsedFrame again = ParseClientFrame(Written(*got.message));
    Require(again.message && Same(*again.message, *got.message));
  }
  return 0;
}
