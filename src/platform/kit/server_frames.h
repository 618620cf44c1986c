// The friend game server's text frames read into the layer's ServerFrame: one exact reader for every native backend.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/platform.h"

namespace tq::platform {

// A server frame is at most this long; anything longer is no frame of protocol v1.
inline constexpr std::size_t kMaxServerFrameBytes = 512;

// Reads one text frame exactly as docs/FRIEND.md writes it: one JSON object,
// "t" its first member, exactly the members of its type (none twice), each of
// its type and range; integers without fraction or exponent; strings of ASCII
// (escapes allowed). Anything else, or more than kMaxServerFrameBytes, is nothing.
std::optional<ServerFrame> ReadServerFrame(std::string_view text);

}  // namespace tq::platform
