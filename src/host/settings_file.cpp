// The settings file "TQ316_ini.txt": window size and sound, two numeric fields.
#include "host/settings_file.h"

#include <cmath>

#include "runtime/text_to_number.h"

namespace tq {

std::optional<std::uint8_t> SettingsInput::peek() {
  if (at_ == size_ && !ended_) {
    at_ = 0;
    size_ = file_.read(piece_.data(), piece_.size());
    ended_ = size_ == 0;
  }
  if (at_ == size_) return std::nullopt;
  return piece_[at_];
}

std::optional<Text> ReadSettingsField(SettingsInput& in) {
  std::size_t length = 0;  // bytes of the field so far, blanks in front included
  for (auto c = in.peek(); c && (*c == ' ' || *c == '\t'); c = in.peek()) {
    in.take();
    if (++length > kMaxSettingsFieldBytes) return std::nullopt;
  }
  Text field;
  bool quoted = false;
  for (auto next = in.peek(); next; next = in.peek()) {
    const std::uint8_t c = *next;
    in.take();
    if (c == 0 || c == '\n') break;
    if (c == '\r') {
      // A carriage return ends the field before a line feed, which goes with
      // it, and at the end of the file; before anything else it is text.
      const auto after = in.peek();
      if (!after) break;
      if (*after == '\n') {
        in.take();
        break;
      }
    } else if (c == ',' && !quoted) {
      break;
    } else if (c == '"') {
      quoted = !quoted;
    }
    field.push_back(static_cast<char>(c));
    if (++length > kMaxSettingsFieldBytes) return std::nullopt;
  }
  return field;
}

std::uint8_t SettingsFieldValue(const Text& field) {
  double t = std::trunc(TextToNumber(field));
  if (!(t >= -2147483648.0 && t <= 2147483647.0)) return 0;
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(static_cast<std::int32_t>(t)));
}

Settings ReadSettings(platform::FileReader* file) {
  Text a, b;
  if (file) {
    SettingsInput in(*file);
    if (std::optional<Text> first = ReadSettingsField(in)) {
      a = std::move(*first);
      b = ReadSettingsField(in).value_or(Text());
    }
  }
  Settings s;
  s.SoundOn = SettingsFieldValue(b);
  std::uint8_t w = SettingsFieldValue(a);
  s.LargeWindow = (w <= 1) ? w : 0;
  return s;
}

}  // namespace tq
