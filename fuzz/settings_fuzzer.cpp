// libFuzzer entry point: the settings file reader over any bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "host/settings_file.h"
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

// One field read from `pos`: it must consume at least one byte, stay inside the
// file, and be the bytes after the leading blanks up to an unquoted terminator.
Text CheckedField(const platform::Bytes& file, std::size_t& pos) {
  const std::size_t before = pos;
  std::size_t start = pos;
  while (start < file.size() && IsBlank(file[start])) ++start;

  const Text field = ReadSettingsField(file, pos);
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

  const tq::Settings s = tq::ParseSettings(file);
  Require(s.LargeWindow <= 1);

  // Every byte belongs to some field, so reading field after field ends.
  tq::Text first, second;
  std::size_t pos = 0;
  for (int n = 0; pos < file.size(); ++n) {
    const tq::Text field = tq::CheckedField(file, pos);
    if (n == 0) first = field;
    if (n == 1) second = field;
  }
  std::size_t end = file.size();
  Require(tq::ReadSettingsField(file, end).empty() && end == file.size());

  // The settings are the first two fields, a window other than 0 or 1 the small one.
  const std::uint8_t window = tq::SettingsFieldValue(first);
  Require(s.LargeWindow == (window == 1 ? 1 : 0));
  Require(s.SoundOn == tq::SettingsFieldValue(second));
  return 0;
}
