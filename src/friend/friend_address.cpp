// Where a game against a friend is played: the server's address, a room's code or link, and the link's URL of each.
#include "friend/friend_address.h"

#include "platform/platform.h"

namespace tq::friends {

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

std::optional<std::string> ServerAddress(std::string_view url) {
  std::string_view rest;
  bool tls = false;
  for (std::string_view scheme : {"http://", "ws://", "https://", "wss://"}) {
    if (StartsWith(url, scheme)) {
      rest = url.substr(scheme.size());
      // From here on tls decides two things: the default port and the scheme of the result.
      tls = scheme == "https://" || scheme == "wss://";
    }
  }
  // Empty when no scheme matched, and also when nothing follows the scheme.
  if (rest.empty()) return std::nullopt;
  // The page's own query or fragment, if the address was copied with one, is not the server's.
  rest = rest.substr(0, rest.find_first_of("?#"));
  const std::size_t slash = rest.find('/');
  std::string_view authority = rest.substr(0, slash);
  std::string path(slash == std::string_view::npos ? "/" : rest.substr(slash));
  if (path.back() != '/') path += '/';
  std::string_view host = authority;
  std::string_view port = tls ? "443" : "80";
  // The last colon starts a port unless it lies inside brackets: in [::1] it comes before the ],
  // so it belongs to the host, while in [::1]:8317 it comes after. With no ] at all the whole text
  // stays the host and is refused below.
  const std::size_t colon = authority.rfind(':');
  const bool bracketed = !authority.empty() && authority[0] == '[';
  if (colon != std::string_view::npos && (!bracketed || colon > authority.find(']'))) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (host.empty() || host.find_first_of("@ \t") != std::string_view::npos) return std::nullopt;
  if (bracketed && (host.size() < 3 || host.back() != ']')) return std::nullopt;
  // A bare ::1:80 would split into host ::1 and port 80; a colon left in an unbracketed host is
  // ambiguous.
  if (!bracketed && host.find(':') != std::string_view::npos) return std::nullopt;
  // Digits only, and at most five of them, keep std::stoi from throwing.
  if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  // Going through a number also drops leading zeros: 00080 becomes 80.
  const int portNumber = std::stoi(std::string(port));
  if (portNumber < 1 || portNumber > 65535) return std::nullopt;
  for (char c : path) {
    if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F) return std::nullopt;
  }
  return (tls ? "https://" : "http://") + std::string(host) + ":" + std::to_string(portNumber) + path;
}

// The length is checked first, so code[0] exists. The first character may be any letter, the
// others must come from the room alphabet.
std::optional<std::string> RoomCode(std::string_view text) {
  if (text.size() != 1 + platform::kRoomCodeRandom) return std::nullopt;
  std::string code;
  for (char c : text) code += Upper(c);
  if (code[0] < 'A' || code[0] > 'Z') return std::nullopt;
  const std::string_view alphabet = platform::kRoomCodeAlphabet;
  for (std::size_t i = 1; i < code.size(); ++i) {
    if (alphabet.find(code[i]) == std::string_view::npos) return std::nullopt;
  }
  return code;
}

// A bare code is tried first and leaves the server empty; anything else must be a link with a
// query.
std::optional<RoomChoice> ChooseRoom(std::string_view codeOrLink) {
  if (std::optional<std::string> code = RoomCode(codeOrLink)) return RoomChoice{*code, std::nullopt};
  const std::size_t query = codeOrLink.find('?');
  if (query == std::string_view::npos) return std::nullopt;
  std::optional<std::string> server = ServerAddress(codeOrLink.substr(0, query));
  if (!server) return std::nullopt;
  // The room parameter among the others: ...?room=CODE or ...&room=CODE.
  std::string_view params = codeOrLink.substr(query + 1);
  params = params.substr(0, params.find('#'));
  while (!params.empty()) {
    const std::size_t amp = params.find('&');
    const std::string_view param = params.substr(0, amp);
    if (StartsWith(param, "room=")) {
      std::optional<std::string> code = RoomCode(param.substr(5));
      // The first room parameter decides: a bad code there refuses the link, even if another
      // follows.
      if (!code) return std::nullopt;
      return RoomChoice{*code, server};
    }
    params = amp == std::string_view::npos ? std::string_view() : params.substr(amp + 1);
  }
  return std::nullopt;
}

std::string RoomLink(const std::string& server, const std::string& code) { return server + "?room=" + code; }

bool OverTls(const std::string& server) { return StartsWith(server, "https://"); }

// The scheme is cut by its length, 8 or 7 characters, so server must be canonical already.
std::string LinkUrl(const std::string& server, const std::string& code) {
  // http://host:port/path/ -> ws://host:port/path/new or .../room/CODE; https:// -> wss://
  const std::string rest = server.substr(OverTls(server) ? 8 : 7);
  return (OverTls(server) ? "wss://" : "ws://") + rest + (code.empty() ? "new" : "room/" + code);
}

}  // namespace tq::friends
