// The settings file "TQ316_ini.txt": window size and sound, two numeric fields.
#include "host/settings_file.h"

#include <cmath>

#include "runtime/text_to_number.h"

namespace tq {

Text ReadSettingsField(const platform::Bytes& file, std::size_t& pos) {
  const std::size_t end = file.size();
  while (pos < end && (file[pos] == ' ' || file[pos] == '\t')) ++pos;
  Text field;
  bool quoted = false;
  while (pos < end) {
    std::uint8_t c = file[pos];
    if (c == 0 || c == '\n') {
      ++pos;
      break;
    }
    if (c == '\r') {
      if (pos + 1 == end) {
        ++pos;
        break;
      }
      if (file[pos + 1] == '\n') {
        pos += 2;
        break;
      }
      // A lone carriage return belongs to the text.
    } else if (c == ',' && !quoted) {
      ++pos;
      break;
    } else if (c == '"') {
      quoted = !quoted;
    }
    field.push_back(static_cast<char>(c));
    ++pos;
  }
  return field;
}

std::uint8_t SettingsFieldValue(const Text& field) {
  double t = std::trunc(TextToNumber(field));
  if (!(t >= -2147483648.0 && t <= 2147483647.0)) return 0;
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(static_cast<std::int32_t>(t)));
}

Settings ParseSettings(const std::optional<platform::Bytes>& file) {
  Text a, b;
  if (file) {
    std::size_t pos = 0;
    a = ReadSettingsField(*file, pos);
    b = ReadSettingsField(*file, pos);
  }
  Settings s;
  s.SoundOn = SettingsFieldValue(b);
  std::uint8_t w = SettingsFieldValue(a);
  s.LargeWindow = (w <= 1) ? w : 0;
  return s;
}

}  // namespace tq
