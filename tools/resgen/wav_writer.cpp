// RIFF/WAVE encoding: a 16-byte PCM format chunk and one data chunk.
#include "wav_writer.h"

namespace tq::resgen {

// Writes the chunks front to back in little-endian order, with both size fields worked out from
// the sample count beforehand.
Bytes encodeWav(const std::vector<std::int16_t>& samples, std::uint32_t sampleRate) {
  constexpr unsigned kChannels = 1, kBits = 16, kBlockAlign = kChannels * kBits / 8;
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBlockAlign);

  Bytes out;
  putText(out, "RIFF");
  // The size counts what follows this field: 4 for WAVE, 24 for the format chunk, then the data
  // chunk; 100 samples give 236.
  putU32le(out, 4 + (8 + 16) + (8 + dataBytes));
  putText(out, "WAVE");
  putText(out, "fmt ");
  putU32le(out, 16);
  putU16le(out, 1);  // PCM
  putU16le(out, kChannels);
  putU32le(out, sampleRate);
  putU32le(out, sampleRate * kBlockAlign);
  putU16le(out, kBlockAlign);
  putU16le(out, kBits);
  putText(out, "data");
  putU32le(out, dataBytes);
  for (std::int16_t s : samples) putU16le(out, static_cast<std::uint16_t>(s));
  return out;
}

}  // namespace tq::resgen
