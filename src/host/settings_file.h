// The settings file "TQ316_ini.txt": window size and sound, two numeric fields.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/platform.h"
#include "runtime/text.h"

namespace tq {

inline constexpr const char* kSettingsFileName = "TQ316_ini.txt";

// A field that runs on for more than this many bytes before its terminator
// (blanks in front included) counts as unreadable, so that a file of any size
// is read with memory and time bounded by this.
inline constexpr std::size_t kMaxSettingsFieldBytes = std::size_t{1} << 20;

struct Settings {
  std::uint8_t LargeWindow = 0;  // 1: the large window; anything else the small one
  std::uint8_t SoundOn = 0;      // 0: beeps are silent pauses
};

// The characters of the settings file in order, fetched a piece at a time:
// its bytes, as the game has always read them; after a byte-order mark at its
// very start (which editors write, and which is no setting), the text that
// follows it: UTF-8 as its bytes, UTF-16 (either byte order) one character at
// a time, each as the byte of its code below 256 and '?' for any other.
class SettingsInput {
 public:
  explicit SettingsInput(platform::FileReader& file) : file_(file) {}
  std::optional<std::uint8_t> peek();  // the next character, nothing at the end of the file
  void take();                         // past the character that peek gave
  std::uint64_t consumed() const { return consumed_; }  // characters taken

 private:
  enum class Form { Unread, Bytes, Utf16Le, Utf16Be };
  void tellForm();
  std::optional<std::uint8_t> byte(std::size_t ahead);  // the file's byte so far past the next one (at most 2)
  void skip(std::size_t bytes);

  platform::FileReader& file_;
  std::array<std::uint8_t, 4096> piece_{};
  std::size_t at_ = 0, size_ = 0;
  std::uint64_t consumed_ = 0;
  bool ended_ = false;
  Form form_ = Form::Unread;
};

// Reads one field by the file's field syntax and moves past its terminator.
// Nothing when the field is longer than kMaxSettingsFieldBytes: the input is
// then left inside it.
std::optional<Text> ReadSettingsField(SettingsInput& in);

// A field's text as the unsigned low 8 bits of its number truncated to 32 bits;
// a number outside the 32-bit range gives 0.
std::uint8_t SettingsFieldValue(const Text& field);

// The settings of an opened file, or the defaults when there is none (null).
// The file is read from its start up to the end of the second field and no
// further. An unreadable field reads as an empty one, and a first field that
// is unreadable leaves the second unread, so empty too.
Settings ReadSettings(platform::FileReader* file);

}  // namespace tq
