// The settings file: its field syntax and what each file means.
#include <gtest/gtest.h>

#include "host/settings_file.h"
#include "host/window_setup.h"
#include "platform/headless/headless_platform.h"

namespace tq {
namespace {

platform::Bytes B(const std::string& s) { return platform::Bytes(s.begin(), s.end()); }

TEST(SettingsFile, TheFilesAndWhatTheyMean) {
  struct Case {
    std::optional<std::string> file;  // nullopt: no file
    int large, sound;
  };
  const Case cases[] = {
      {"1,1", 1, 1},
      {"0,1", 0, 1},
      {"1", 1, 0},
      {"1\r\n1\r\n", 1, 1},
      {"1\n1\n", 1, 1},
      {"1.9,0.5", 1, 0},
      {"257,256", 1, 0},
      {"2,1", 0, 1},
      {"  1,\t1", 1, 1},
      {"1,1\r", 1, 1},
      {",1", 0, 1},
      {"&H1,&H0", 1, 0},
      {std::nullopt, 0, 0},
      {"", 0, 0},
      {"1,", 1, 0},
      {"-1,-1", 0, 255},          // -1 is 0xFFFFFFFF: low 8 bits 255
      {"1,3000000000", 1, 0},     // outside the 32-bit range
      {"1,7 trailing", 1, 7},
      {std::string("1\0" "1", 3), 1, 1},  // a zero byte ends a field
      {"\"1,1\",1", 0, 1},        // the quoted comma stays in field 1, whose quote reads as 0
      {"1\r1,1", 1, 1},           // a lone CR stays in the text: "1\r1" reads as 1
      {"0\r\n\r\n1", 0, 0},       // the second field is the empty line
  };
  for (const auto& c : cases) {
    std::optional<platform::Bytes> bytes;
    if (c.file) bytes = B(*c.file);
    Settings s = ParseSettings(bytes);
    EXPECT_EQ(s.LargeWindow, c.large) << (c.file ? *c.file : "no file");
    EXPECT_EQ(s.SoundOn, c.sound) << (c.file ? *c.file : "no file");
  }
}

TEST(SettingsFile, FieldsKeepQuotesInnerBlanksAndLoneCarriageReturns) {
  platform::Bytes file = B(" \t\"a,b\" c ,x\ry\r\nlast");
  std::size_t pos = 0;
  EXPECT_EQ(ReadSettingsField(file, pos), "\"a,b\" c ");
  EXPECT_EQ(ReadSettingsField(file, pos), "x\ry");
  EXPECT_EQ(ReadSettingsField(file, pos), "last");
  EXPECT_EQ(pos, file.size());
}

TEST(WindowSetUp, SizesTheWindowFromTheSettings) {
  for (auto [content, width] : {std::pair{"1,0", 1290}, std::pair{"0,1", 890}}) {
    platform::HeadlessPlatform hp({});
    hp.replaceFile("TQ316_ini.txt", B(content));
    Settings s = SetUpWindow(hp.platform(), "TQ-316 SPEED");
    EXPECT_EQ(hp.outerSize().w, width);
    EXPECT_EQ(hp.outerSize().h, width == 1290 ? 589 : 359);
    EXPECT_EQ(hp.title(), "TQ-316 SPEED");
    EXPECT_EQ(s.SoundOn, content[2] - '0');
  }
}

}  // namespace
}  // namespace tq
