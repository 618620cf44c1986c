// Encodes 16-bit mono samples as a RIFF/WAVE PCM file.
#pragma once

#include <cstdint>
#include <vector>

#include "byte_buffer.h"

namespace tq::resgen {

Bytes encodeWav(const std::vector<std::int16_t>& samples, std::uint32_t sampleRate);

}  // namespace tq::resgen
