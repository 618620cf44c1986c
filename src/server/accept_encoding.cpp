// Whether a request's Accept-Encoding takes a gzip body.
#include "accept_encoding.h"

#include <optional>

namespace tq::server {
namespace {

// Goes through the header one comma-separated item at a time, splitting each at its first
// semicolon into a coding and its parameters. It notes separately whether gzip and "*" carry a
// weight above 0, and answers only once the whole header is read, so it does not matter which of
// the two comes first.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Only a is folded to lower case, so b must be given in lower case already.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

// A weight of "q=..." above 0: any digit but 0 in it ("0", "0.0", "0.000" are 0).
bool Weighs(std::string_view params) {
  while (!params.empty()) {
    const std::size_t semicolon = params.find(';');
    const std::string_view param = Trimmed(params.substr(0, semicolon));
    if (param.size() >= 2 && (param[0] == 'q' || param[0] == 'Q') && param[1] == '=') {
      return param.substr(2).find_first_of("123456789") != std::string_view::npos;
    }
    params = semicolon == std::string_view::npos ? std::string_view() : params.substr(semicolon + 1);
  }
  // Without a q the coding has full weight: "gzip;x=1" is taken.
  return true;
}

}  // namespace

bool AcceptsGzip(std::string_view header) {
  std::optional<bool> gzip, any;
  while (!header.empty()) {
    const std::size_t comma = header.find(',');
    const std::string_view item = header.substr(0, comma);
    const std::size_t semicolon = item.find(';');
    const std::string_view coding = Trimmed(item.substr(0, semicolon));
    const bool weighs = semicolon == std::string_view::npos || Weighs(item.substr(semicolon + 1));
    if (SameLetters(coding, "gzip") || SameLetters(coding, "x-gzip")) {
      gzip = weighs;
    } else if (coding == "*") {
      any = weighs;
    }
    header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
  }
  // A gzip entry at q=0 holds false, which is not the same as empty: "gzip;q=0, *" is refused,
  // while "br, *" falls through to the wildcard.
  return gzip ? *gzip : any.value_or(false);
}

}  // namespace tq::server
