// The SDL backend's wave player with damaged wave files, on SDL's dummy audio
// driver (a device that plays in real time and makes no sound).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/sdl/sdl_files.h"
#include "platform/sdl/sdl_wave.h"

namespace tq::platform {
namespace {

void PutLe(Bytes& b, std::size_t at, std::uint32_t v, int n) {
  for (int i = 0; i < n; ++i) b.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
}

// A canonical 16-bit mono PCM wave of `ms` milliseconds at 22050 Hz.
Bytes Wave(int ms) {
  const std::uint32_t data = 22050 * 2 * ms / 1000;
  Bytes b(44 + data, 0);
  std::copy_n("RIFF", 4, b.begin());
  PutLe(b, 4, 36 + data, 4);
  std::copy_n("WAVEfmt ", 8, b.begin() + 8);
  PutLe(b, 16, 16, 4);
  PutLe(b, 20, 1, 2);  // PCM
  PutLe(b, 22, 1, 2);  // channels
  PutLe(b, 24, 22050, 4);
  PutLe(b, 28, 44100, 4);
  PutLe(b, 32, 2, 2);
  PutLe(b, 34, 16, 2);
  std::copy_n("data", 4, b.begin() + 36);
  PutLe(b, 40, data, 4);
  for (std::size_t i = 44; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 37);
  return b;
}

TEST(SdlWavePlayer, DamagedFilesFailOrPlayWhatTheyHoldAndNeverStopTheNextSound) {
  ASSERT_EQ(setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
  const auto old = std::filesystem::current_path();
  const auto dir = std::filesystem::temp_directory_path() /
                   ("tq_sdl_wave_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);

  const Bytes good = Wave(50);
  Bytes hugeChunks = good, badRate = good, badChannels = good, garbage = good;
  PutLe(hugeChunks, 4, 0xFFFFFFF0u, 4);
  PutLe(hugeChunks, 40, 0xFFFFFFF0u, 4);
  PutLe(badRate, 24, 0, 4);
  PutLe(badChannels, 22, 0, 2);
  for (std::size_t i = 12; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 131 + 7);
  const Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};

  enum Expect { Fails, Plays, Either };
  struct Case {
    const char* name;
    std::optional<Bytes> content;
    Expect expect;
  };
  const Case cases[] = {
      {"good", good, Plays},
      {"missing", std::nullopt, Fails},
      {"empty", Bytes{}, Fails},
      {"header only", Bytes(good.begin(), good.begin() + 12), Fails},
      {"garbage after RIFF WAVE", garbage, Fails},
      {"png", png, Fails},
      {"no sample rate", badRate, Fails},
      {"no channels", badChannels, Fails},
      // SDL plays the part of the data that is there.
      {"cut in the data", Bytes(good.begin(), good.begin() + 44 + 600), Either},
      {"chunks declared 4 GiB long", hugeChunks, Either},
  };
  SdlFiles files{GameFolders{}};
  SdlWavePlayer player(files);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = std::string("w_") + std::to_string(&c - cases) + ".wav";
    if (c.content) {
      std::ofstream(file, std::ios::binary)
          .write(reinterpret_cast<const char*>(c.content->data()),
                 static_cast<std::streamsize>(c.content->size()));
    }
    const bool played = player.play(file);
    if (c.expect != Either) {
      EXPECT_EQ(played, c.expect == Plays);
    }
    EXPECT_TRUE(player.play("w_0.wav")) << "the good sound still plays after it";
  }
  std::filesystem::current_path(old);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tq::platform
