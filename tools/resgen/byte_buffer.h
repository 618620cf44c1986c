// Growing byte buffer with little- and big-endian appends, and writing it to a file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq::resgen {

using Bytes = std::vector<std::uint8_t>;

void putU8(Bytes& out, unsigned v);
void putU16le(Bytes& out, unsigned v);
void putU32le(Bytes& out, std::uint32_t v);
void putU32be(Bytes& out, std::uint32_t v);
void putText(Bytes& out, std::string_view text);

// Writes the whole buffer; on failure prints the path to stderr and returns false.
bool writeFile(const std::string& path, const Bytes& data);

}  // namespace tq::resgen
