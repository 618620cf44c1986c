// Start-up into the first deal with each resource file missing or damaged in
// every way we could think of: the game skips what it cannot read and plays on.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>

#include "lcd/screen_images.h"
#include "support/deal_scenario.h"

namespace tq::test {
namespace {

using platform::Bytes;

enum class Damage { Missing, Empty, Truncated, Garbage, MagicThenGarbage, Png, HugeDimensions };

const char* Name(Damage d) {
  switch (d) {
    case Damage::Missing: return "missing";
    case Damage::Empty: return "empty";
    case Damage::Truncated: return "truncated";
    case Damage::Garbage: return "garbage";
    case Damage::MagicThenGarbage: return "magic-then-garbage";
    case Damage::Png: return "png";
    case Damage::HugeDimensions: return "huge-dimensions";
  }
  return "?";
}

Bytes RealFile(const std::string& programPath) {
  std::string native = GameDir() + "/" + programPath;
  for (char& c : native) {
    if (c == '\\') c = '/';
  }
  std::ifstream in(native, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PutLe32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
}

Bytes Random(std::size_t n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& x : b) x = static_cast<std::uint8_t>(rng());
  return b;
}

const Bytes kPng = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                    0,    0,    0,    32,   0,    0,    0,    32,   8, 2, 0, 0,  0};

enum class Kind { Picture, Wave, Settings };

// The damaged contents of a file, or nullopt for a missing one.
std::optional<Bytes> Damaged(Kind kind, const Bytes& real, Damage d) {
  switch (d) {
    case Damage::Missing: return std::nullopt;
    case Damage::Empty: return Bytes{};
    case Damage::Truncated: return Bytes(real.begin(), real.begin() + real.size() / 2);
    case Damage::Garbage: {
      Bytes b = Random(real.size() ? real.size() : 3000, 7);
      b[0] = 'x';  // no picture starts so
      return b;
    }
    case Damage::MagicThenGarbage: {
      Bytes b = Random(real.size() ? real.size() : 3000, 8);
      std::copy_n(real.begin(), std::min<std::size_t>(real.size(), kind == Kind::Wave ? 12 : 3), b.begin());
      return b;
    }
    case Damage::Png: return kPng;
    case Damage::HugeDimensions: {
      Bytes b = real;
      if (kind == Kind::Picture) {  // our pictures are BMPs: width and height fields
        PutLe32(b, 18, 60000);
        PutLe32(b, 22, 60000);
      } else if (kind == Kind::Wave) {  // the RIFF and data chunk lengths
        PutLe32(b, 4, 0xFFFFFFF0u);
        PutLe32(b, 40, 0xFFFFFFF0u);
      } else {  // a settings file of 2 MiB
        b = Bytes(2u << 20, ' ');
        std::copy_n("1,1", 3, b.begin());
      }
      return b;
    }
  }
  return std::nullopt;
}

struct Resource {
  const char* what;
  Kind kind;
  std::string path;
  int image;  // the ImageObject it fills, -1 for none
};

const Resource kResources[] = {
    {"device picture", Kind::Picture, "res\\chr\\TQ-316.g_", 257},
    {"panel", Kind::Picture, "res\\chr\\c256.g_", 256},
    {"glyph S", Kind::Picture, GlyphPath('S'), 'S'},
    {"beep1 wave", Kind::Wave, "res\\sound\\beep1.wav", -1},
    {"settings file", Kind::Settings, "TQ316_ini.txt", -1},
};

const Damage kDamages[] = {Damage::Missing,   Damage::Empty,           Damage::Truncated,
                           Damage::Garbage,   Damage::MagicThenGarbage, Damage::Png,
                           Damage::HugeDimensions};

// Runs from process start into the first deal's play loop: a key ends the title
// at its first poll; with sound on, every beep takes the headless sound's length.
const Bytes kSettings = {'1', ',', '1'};  // large window, sound on

struct StartedGame {
  StartedGame(const Resource* r, Damage d) {
    game.hp.replaceFile("TQ316_ini.txt", kSettings);
    if (r) game.hp.replaceFile(r->path, Damaged(r->kind, r->kind == Kind::Settings ? kSettings : RealFile(r->path), d));
    game.hp.holdKey(0x20, kTitleEnds - 100, kTitleEnds + 400);
    game.hp.probeAt(200, [this] { title = game.rows(); });
    exit = game.runUntil(30000);
  }
  HeadlessGame game;
  std::array<std::string, 4> title;
  std::optional<int> exit;
};

const std::string kTitleRow = std::string(6, ' ') + "\xE9" "Speed" "\xE8" + std::string(7, ' ');

TEST(DamagedResources, EveryKindAndDamageStartsAndPlaysTheFirstDeal) {
  const StartedGame intact(nullptr, Damage::Missing);
  for (const Resource& r : kResources) {
    for (Damage d : kDamages) {
      SCOPED_TRACE(std::string(r.what) + ", " + Name(d));
      StartedGame run(&r, d);
      ProgramInternals p = run.game.internals;
      // No exit, no hang: the clock reached the end of the run with the deal in play.
      ASSERT_FALSE(run.exit.has_value());
      EXPECT_EQ(p.state().Level, 1);
      EXPECT_GE(p.state().PlayerDrawIndex, 4) << "the first turn-up has happened";
      EXPECT_GE(run.game.log.ticks("put").size(), 40u);

      if (r.image >= 0) {
        // Every damage is an unreadable picture: skipped, its object empty and unbound.
        EXPECT_EQ(p.images()[r.image].bitmap(), nullptr);
        EXPECT_FALSE(p.images()[r.image].bound());
      }
      if (r.image == 'S') {
        EXPECT_EQ(run.title[1], std::string(6, ' ') + "\xE9" " peed" "\xE8" + std::string(7, ' '));
      } else {
        EXPECT_EQ(run.title[1], kTitleRow);
      }
      if (r.kind == Kind::Settings) {
        // "1,1" cut to "1" keeps the large window, and so does the 2 MiB file,
        // whose second field, "1" and 2 MiB of blanks, is too long to read.
        const int w = run.game.hp.outerSize().w;
        if (d == Damage::Garbage || d == Damage::MagicThenGarbage) {
          EXPECT_TRUE(w == 890 || w == 1290) << w;
        } else {
          EXPECT_EQ(w, d == Damage::Truncated || d == Damage::HugeDimensions ? 1290 : 890);
          EXPECT_EQ(p.beeper().SoundOn, 0);
        }
      }
      if (r.kind == Kind::Wave && d == Damage::Missing) {
        // Tone 1 falls back to the silent pause; tone 0 still plays.
        for (const auto& play : run.game.hp.wavePlays()) EXPECT_EQ(play.path, "res\\sound\\beep0.wav");
        EXPECT_FALSE(run.game.hp.wavePlays().empty());
      }
      if (r.image == 257) {
        // Around the panel the window shows the BackBuffer's black fill instead.
        std::uint32_t corner = 1, intactCorner = 0;
        run.game.program->withBackBuffer(
            [&](platform::Surface* s) { corner = static_cast<platform::PixelSurface*>(s)->at(3, 3); });
        intact.game.program->withBackBuffer([&](platform::Surface* s) {
          intactCorner = static_cast<platform::PixelSurface*>(s)->at(3, 3);
        });
        EXPECT_EQ(corner, 0u);
        EXPECT_NE(intactCorner, 0u);
      }
    }
  }
}

}  // namespace
}  // namespace tq::test
