// The settings file "TQ316_ini.txt": window size and sound, two numeric fields.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/platform.h"
#include "runtime/text.h"

namespace tq {

inline constexpr const char* kSettingsFileName = "TQ316_ini.txt";

struct Settings {
  std::uint8_t LargeWindow = 0;  // 1: the large window; anything else the small one
  std::uint8_t SoundOn = 0;      // 0: beeps are silent pauses
};

// Reads one field from `pos` by the file's field syntax and moves `pos` past its
// terminator.
Text ReadSettingsField(const platform::Bytes& file, std::size_t& pos);

// A field's text as the unsigned low 8 bits of its number truncated to 32 bits;
// a number outside the 32-bit range gives 0.
std::uint8_t SettingsFieldValue(const Text& field);

// The settings of a file's contents, or the defaults when there is no file.
Settings ParseSettings(const std::optional<platform::Bytes>& file);

}  // namespace tq
