// Names from the system (folders, display names) made fit for a one-line message.
#pragma once

#include <string>
#include <string_view>

namespace tq::platform {

// `text` with each control character (codes 0 to 31 and 127) written as \xNN,
// so that a name holding a line end or an escape sequence can neither split a
// message nor act on a terminal. Every other byte stays as it is, backslashes
// (Windows paths) included.
inline std::string Printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x20 || code == 0x7F) {
      out += "\\x";
      out += kHex[code >> 4];
      out += kHex[code & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace tq::platform
