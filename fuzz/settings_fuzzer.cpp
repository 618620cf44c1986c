// libFuzzer entry point: the settings file reader over any bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>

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

// One field read from where `in` stands, `pos` bytes into the file: it must
// consume at least one byte, stay inside the file, and be the bytes after the
// leading blanks up to an unquoted terminator.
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

  // Every byte belongs to some field, so reading field after field ends.
  tq::Text first, second;
  tq::platform::BytesReader reader(file);
  tq::SettingsInput in(reader);
  for (int n = 0; in.consumed() < file.size(); ++n) {
    const tq::Text field = tq::CheckedField(file, in);
    if (n == 0) first = field;
    if (n == 1) second = field;
  }
  const std::optional<tq::Text> after = tq::ReadSettingsField(in);
  Require(after && after->empty() && in.consumed() == file.size());

  // The settings are the first two fields, a window other than 0 or 1 the small one.
  const std::uint8_t window = tq::SettingsFieldValue(first);
  Require(s.LargeWindow == (window == 1 ? 1 : 0));
  Require(s.SoundOn == tq::SettingsFieldValue(second));
  return 0;
}
