// The two beep files: valid RIFF/WAVE PCM, about a tenth of a second, click-free, two clearly different pitches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "resource_files.h"

namespace tq::test {
namespace {

struct Wave {
  std::uint32_t rate = 0;
  std::vector<int> samples;
};

// Walks the RIFF chunks as a player would; returns an error or an empty string.
std::string parseWave(const std::vector<std::uint8_t>& b, Wave& wave) {
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
    return "no RIFF/WAVE header";
  // The RIFF size leaves out the first 8 bytes: a file of 1044 bytes must say 1036. The length
  // check above keeps the subtraction from wrapping.
  if (le32(b, 4) != b.size() - 8) return "RIFF size does not match the file";
  bool haveFormat = false;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string id(b.begin() + at, b.begin() + at + 4);
    const std::uint32_t size = le32(b, at + 4);
    const std::size_t body = at + 8;
    if (body + size > b.size()) return "chunk '" + id + "' runs past the end";
    if (id == "fmt ") {
      if (size < 16) return "short format chunk";
      if (le16(b, body) != 1) return "not PCM";
      if (le16(b, body + 2) != 1) return "not mono";
      if (le16(b, body + 14) != 16) return "not 16-bit";
      wave.rate = le32(b, body + 4);
      // Mono 16-bit samples take 2 bytes each, so a rate of 22050 needs a byte rate of 44100.
      if (le32(b, body + 8) != wave.rate * 2 || le16(b, body + 12) != 2) return "byte rate or block align wrong";
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return "data before format";
      // An odd last byte is left out: a size of 5 gives two samples. The cast restores the sign,
      // so 0xFFFF becomes -1.
      for (std::size_t i = 0; i + 1 < size; i += 2)
        wave.samples.push_back(static_cast<std::int16_t>(le16(b, body + i)));
      return {};
    }
    // Chunks start at even offsets: a 5-byte body at 20 is followed by a pad byte, and the next
    // header is at 26.
    at = body + size + (size & 1);
  }
  return "no data chunk";
}

// Pitch from the rate of upward zero crossings.
double pitchOf(const Wave& w) {
  int rises = 0;
  for (std::size_t i = 1; i < w.samples.size(); ++i)
    if (w.samples[i - 1] < 0 && w.samples[i] >= 0) ++rises;
  // 100 rises in 2205 samples at 22050 Hz give 1000 Hz. The wave must have samples, or this
  // divides zero by zero.
  return rises * static_cast<double>(w.rate) / static_cast<double>(w.samples.size());
}

// A missing or malformed file fails the test here but still returns a wave, perhaps an empty one,
// so callers check before relying on it.
Wave loadBeep(const std::string& name) {
  Wave wave;
  const auto bytes = readBytes(gamePath("res/sound/" + name));
  EXPECT_TRUE(bytes.has_value()) << name << " missing";
  if (bytes) {
    const std::string error = parseWave(*bytes, wave);
    EXPECT_EQ(error, "") << name;
  }
  return wave;
}

class BeepFile : public ::testing::TestWithParam<const char*> {};

TEST_P(BeepFile, IsShortAudibleAndFadesInAndOut) {
  const Wave w = loadBeep(GetParam());
  ASSERT_GE(w.rate, 8000u);
  ASSERT_FALSE(w.samples.empty());
  const double seconds = static_cast<double>(w.samples.size()) / w.rate;
  EXPECT_GE(seconds, 0.08);
  EXPECT_LE(seconds, 0.15);

  int peak = 0;
  for (int s : w.samples) peak = std::max(peak, std::abs(s));
  EXPECT_GE(peak, 3000) << "too quiet to hear";
  // Either sign counts: a sample of -32767 or -32768 fails as well.
  EXPECT_LT(peak, 32767) << "clipped";
  // A hard start or stop is heard as a click.
  EXPECT_LT(std::abs(w.samples.front()), 500);
  EXPECT_LT(std::abs(w.samples.back()), 500);

  // Rises are whole numbers, so over a tenth of a second the pitch is only known in steps of about
  // 10 Hz.
  const double pitch = pitchOf(w);
  EXPECT_GE(pitch, 500);
  EXPECT_LE(pitch, 5000);
}

INSTANTIATE_TEST_SUITE_P(Both, BeepFile, ::testing::Values("beep0.wav", "beep1.wav"));

TEST(BeepFiles, TheTwoTonesAreEasyToTellApart) {
  const double p0 = pitchOf(loadBeep("beep0.wav"));
  const double p1 = pitchOf(loadBeep("beep1.wav"));
  // A silent file has pitch 0 and must stop here, before the division. The ratio ignores which
  // tone is higher: 1000 and 1250 Hz give 1.25 and pass, 1000 and 1150 Hz do not.
  ASSERT_GT(std::min(p0, p1), 0);
  EXPECT_GT(std::max(p0, p1) / std::min(p0, p1), 1.2) << "beep0 " << p0 << " Hz, beep1 " << p1 << " Hz";
}

}  // namespace
}  // namespace tq::test
