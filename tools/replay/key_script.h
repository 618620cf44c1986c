// Key files of the replay tool: one held key per line, "VK FROM TO".
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace tq::replay {

struct HeldKey {
  int vk;
  std::uint32_t from, to;  // held for from <= t < to, ms since the title screen began
};

// Lines starting with # and blank lines are ignored; VK is decimal or 0x-hex.
// Returns nothing, with a message in `error` naming the line, for a line it
// cannot read or whose FROM is after its TO.
std::optional<std::vector<HeldKey>> ParseKeyScript(std::istream& in, std::string& error);

}  // namespace tq::replay
