// The SDL backend's wave player with damaged wave files, on SDL's dummy audio
// driver (a device that plays in real time and makes no sound).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/posix/posix_files.h"
#include "platform/sdl/sdl_wave.h"
#include "platform/sdl/wave_header.h"

namespace tq::platform {
namespace {

void PutLe(Bytes& b, std::size_t at, std::uint32_t v, int n) {
  for (int i = 0; i < n; ++i) b.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
}

// A canonical 16-bit mono PCM wave of `ms` milliseconds at `rate` Hz.
Bytes Wave(int ms, std::uint32_t rate = 22050) {
  const std::uint32_t data = static_cast<std::uint32_t>(std::uint64_t{rate} * 2 * ms / 1000);
  Bytes b(44 + data, 0);
  std::copy_n("RIFF", 4, b.begin());
  PutLe(b, 4, 36 + data, 4);
  std::copy_n("WAVEfmt ", 8, b.begin() + 8);
  PutLe(b, 16, 16, 4);
  PutLe(b, 20, 1, 2);  // PCM
  PutLe(b, 22, 1, 2);  // channels
  PutLe(b, 24, rate, 4);
  PutLe(b, 28, rate * 2, 4);
  PutLe(b, 32, 2, 2);
  PutLe(b, 34, 16, 2);
  std::copy_n("data", 4, b.begin() + 36);
  PutLe(b, 40, data, 4);
  for (std::size_t i = 44; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 37);
  return b;
}

TEST(WaveHeader, RatesChunksAndTheirLengths) {
  const Bytes good = Wave(10);
  auto withRate = [](std::uint32_t rate) { return Wave(10, rate); };
  Bytes dataBeyond = good, fmtBeyond = good, dataFirst = good, listChunk = good, oddList = good;
  PutLe(dataBeyond, 40, static_cast<std::uint32_t>(good.size() - 44 + 1), 4);
  PutLe(fmtBeyond, 16, 0xFFFFFFF0u, 4);
  std::copy_n("data", 4, dataFirst.begin() + 12);
  // A chunk of another kind between the format and the data, of odd length and padded.
  const Bytes list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  listChunk.insert(listChunk.begin() + 36, list.begin(), list.end());
  oddList.insert(oddList.begin() + 36, list.begin(), list.end() - 1);  // the pad byte missing
  struct Case {
    const char* name;
    Bytes file;
    bool fits;
  };
  const Case cases[] = {
      {"22050 Hz, data to the last byte", good, true},
      {"999 Hz", withRate(999), false},
      {"1000 Hz", withRate(1000), true},
      {"384000 Hz", withRate(384000), true},
      {"384001 Hz", withRate(384001), false},
      {"data declared one byte beyond the file", dataBeyond, false},
      {"format chunk declared 4 GiB long", fmtBeyond, false},
      {"data before the format", dataFirst, false},
      {"a padded chunk in between", listChunk, true},
      {"an unpadded odd chunk in between", oddList, false},
      {"no data chunk", Bytes(good.begin(), good.begin() + 36), false},
      {"not RIFF", Bytes(good.size(), 'x'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WaveHeaderFitsItsFile(c.file), c.fits);
  }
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

  enum Expect { Fails, Plays };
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
      {"cut in the data", Bytes(good.begin(), good.begin() + 44 + 600), Fails},
      {"chunks declared 4 GiB long", hugeChunks, Fails},
      {"999 Hz", Wave(50, 999), Fails},
      {"1 Hz, 4 KB", Wave(2000000, 1), Fails},
      {"1000 Hz", Wave(50, 1000), Plays},
      {"384000 Hz", Wave(50, 384000), Plays},
  };
  PosixFiles files{GameFolders{}};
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
    EXPECT_EQ(played, c.expect == Plays);
    EXPECT_TRUE(player.play("w_0.wav")) << "the good sound still plays after it";
  }

  // A FIFO in place of a wave is refused without waiting for a writer.
  ASSERT_EQ(mkfifo("fifo.wav", 0600), 0);
  EXPECT_FALSE(player.play("fifo.wav"));

  // A sound lasts as long as its samples, a slow one too, converted piece by
  // piece as it plays. SDL's dummy device takes each 512-frame buffer in 11 ms
  // rather than 11.6, so 90 % of the length is the bound here; a converter that
  // drops samples (SDL's, when handed a whole beep at 22,050 Hz at once) gives
  // some 77 %.
  for (std::uint32_t rate : {1000u, 22050u}) {
    SCOPED_TRACE(rate);
    const Bytes wave = Wave(600, rate);
    const std::string name = "long" + std::to_string(rate) + ".wav";
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(wave.data()), static_cast<std::streamsize>(wave.size()));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(player.play(name));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(540));
  }
  std::filesystem::current_path(old);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tq::platform
