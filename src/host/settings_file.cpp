// The settings file "TQ316_ini.txt": window size and sound, two numeric fields.
#include "host/settings_file.h"

#include <algorithm>
#include <cmath>

#include "runtime/text_to_number.h"

namespace tq {

std::optional<std::uint8_t> SettingsInput::byte(std::size_t ahead) {
  while (at_ + ahead >= size_ && !ended_) {
    // What is left of the piece moves to its front, and more is read after it.
    std::copy(piece_.begin() + static_cast<std::ptrdiff_t>(at_), piece_.begin() + static_cast<std::ptrdiff_t>(size_),
              piece_.begin());
    size_ -= at_;
    at_ = 0;
    const std::size_t got = file_.read(piece_.data() + size_, piece_.size() - size_);
    size_ += got;
    ended_ = got == 0;
  }
  if (at_ + ahead >= size_) return std::nullopt;
  return piece_[at_ + ahead];
}

void SettingsInput::skip(std::size_t bytes) {
  for (; bytes > 0 && byte(0); --bytes) ++at_;
}

void SettingsInput::tellForm() {
  form_ = Form::Bytes;
  if (byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
    skip(3);
  } else if (byte(0) == 0xFF && byte(1) == 0xFE) {
    form_ = Form::Utf16Le;
    skip(2);
  } else if (byte(0) == 0xFE && byte(1) == 0xFF) {
    form_ = Form::Utf16Be;
    skip(2);
  }
}

std::optional<std::uint8_t> SettingsInput::peek() {
  if (form_ == Form::Unread) tellForm();
  if (form_ == Form::Bytes) return byte(0);
  const std::optional<std::uint8_t> first = byte(0), second = byte(1);
  if (!first || !second) return std::nullopt;  // an odd byte at the end is no character
  const unsigned code = form_ == Form::Utf16Le ? (*second << 8 | *first) : (*first << 8 | *second);
  return static_cast<std::uint8_t>(code < 0x100 ? code : '?');
}

void SettingsInput::take() {
  if (form_ == Form::Unread) tellForm();
  skip(form_ == Form::Bytes ? 1 : 2);
  ++consumed_;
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
