// The CRC-32 of PNG chunks and the Adler-32 of zlib streams.
#pragma once

#include <cstdint>
#include <span>

namespace tq::resgen {

// Continue a running CRC by passing the previous result as crc.
std::uint32_t crc32(std::span<const std::uint8_t> data, std::uint32_t crc = 0);
std::uint32_t adler32(std::span<const std::uint8_t> data);

}  // namespace tq::resgen
