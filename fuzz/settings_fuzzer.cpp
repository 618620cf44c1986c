// libFuzzer entry point: the settings file reader over any bytes.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "host/settings_file.h"
#include "platform/kit/bytes_reader.h"
#include "require.h"
#include "runtime/text_to_number.h"

namespace tq {
namespace {

using fuzz::Require;

bool IsBlank(std::uint8_t c) { return c == ' ' || c == '\t'; }

// The value the header promises: the number truncated, 0 outside 32 bits, else
// its low 8 bits (two's complement for negatives).
int PromisedValue(const Text& field) {
  const double t = std::trunc(TextToNumber(field));
  if (!(t >= -2147483648.0 && t <= 2147483647.0)) return 0;
  return static_cast<int>(static_cast<long long>(t) & 0xFF);
}

// The characters the reader promises for a file: its bytes; after a
// byte-order mark at its start, what follows the mark (UTF-8), or each pair of
// bytes as a character of UTF-16, its code if below 256, else '?'.
platform::Bytes TextOf(const platform::Bytes& file) {
  const auto startsWith = [&file](std::initializer_list<std::uint8_t> mark) {
    return file.size() >= mark.size() && std::equal(mark.begin(), mark.end(), file.begin());
  };
  if (startsWith({0xEF, 0xBB, 0xBF})) return platform::Bytes(file.begin() + 3, file.end());
  const bool little = startsWith({0xFF, 0xFE}), big = startsWith({0xFE, 0xFF});
  if (!little && !big) return file;
  platform::Bytes text;
  for (std::size_t i = 2; i + 1 < file.size(); i += 2) {
    const unsigned code = little ? (file[i] | file[i + 1] << 8) : (file[i] << 8 | file[i + 1]);
    text.push_back(static_cast<std::uint8_t>(code < 0x100 ? code : '?'));
  }
  return text;
}

// One field read from where `in` stands, `pos` characters into the text: it
// must consume at least one character, stay inside the text, and be the
// characters after the leading blanks up to an unquoted terminator.
Text CheckedField(const platform::Bytes& file, SettingsInput& in) {
  const std::size_t before = in.consumed();
  std::size_t start = before;
  while (start < file.size() && IsBlank(file[start])) ++start;

  const std::optional<Text> read = ReadSettingsField(in);
  const std::size_t pos = in.consumed();
  Require(read.has_value());  // far shorter than the longest field
  const Text& field = *read;
  Require(pos > before && pos <= file.size());
  Require(field.size() <= pos - start);
  Require(field == Text(file.begin() + static_cast<std::ptrdiff_t>(start),
                        file.begin() + static_cast<std::ptrdiff_t>(start + field.size())));
  bool quoted = false;
  for (char c : field) {
    Require(c != '\0' && c != '\n');
    if (c == '"') quoted = !quoted;
    Require(quoted || c != ',');
  }
  Require(SettingsFieldValue(field) == PromisedValue(field));
  return field;
}

}  // namespace
}  // namespace tq

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tq::fuzz::Require;
  // Exactly sized, so that AddressSanitizer sees any read past the end.
  const tq::platform::Bytes file(data, data + size);

  tq::platform::BytesReader whole(file);
  const tq::Settings s = tq::ReadSettings(&whole);
  Require(s.LargeWindow <= 1);

  // Every character belongs to some field, so reading field after field ends.
  const tq::platform::Bytes text = tq::TextOf(file);
  tq::Text first, second;
  tq::platform::BytesReader reader(file);
  tq::SettingsInput in(reader);
  for (int n = 0; in.consumed() < text.size(); ++n) {
    const tq::Text field = tq::CheckedField(text, in);
    if (n == 0) first = field;
    if (n == 1) second = field;
  }
  const std::optional<tq::Text> after = tq::ReadSettingsField(in);
  Require(after && after->empty() && in.consumed() == text.size());

  // The settings are the first two fields, a window other than 0 or 1 the small one.
  const std::uint8_t window = tq::SettingsFieldValue(first);
  Require(s.LargeWindow == (window == 1 ? 1 : 0));
  Require(s.SoundOn == tq::SettingsFieldValue(second));
  return 0;
}
