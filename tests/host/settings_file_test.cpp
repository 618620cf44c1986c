// The settings file: its field syntax and what each file means.
#include <gtest/gtest.h>

#include "host/settings_file.h"
#include "host/window_setup.h"
#include "platform/headless/headless_platform.h"
#include "platform/kit/bytes_reader.h"

namespace tq {
namespace {

platform::Bytes B(const std::string& s) { return platform::Bytes(s.begin(), s.end()); }

Settings Read(const std::optional<std::string>& file) {
  if (!file) return ReadSettings(nullptr);
  platform::BytesReader reader(B(*file));
  return ReadSettings(&reader);
}

// A file that begins with `front` and then goes on for ever with `fill`,
// counting the bytes it has handed out.
class EndlessFile final : public platform::FileReader {
 public:
  EndlessFile(std::string front, char fill) : front_(std::move(front)), fill_(fill) {}
  std::size_t read(std::uint8_t* to, std::size_t n) override {
    for (std::size_t i = 0; i < n; ++i, ++given) {
      to[i] = static_cast<std::uint8_t>(given < front_.size() ? front_[given] : fill_);
    }
    return n;
  }
  std::uint64_t given = 0;

 private:
  std::string front_;
  char fill_;
};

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
      {"1,2147483647", 1, 255},   // the range's edges: 0x7FFFFFFF
      {"1,-2147483648", 1, 0},    // 0x80000000
      {"1,2147483648", 1, 0},     // one past the top: outside
      {"1,7 trailing", 1, 7},
      {std::string("1\0" "1", 3), 1, 1},  // a zero byte ends a field
      {"\"1,1\",1", 0, 1},        // the quoted comma stays in field 1, whose quote reads as 0
      {"1\r1,1", 1, 1},           // a lone CR stays in the text: "1\r1" reads as 1
      {"0\r\n\r\n1", 0, 0},       // the second field is the empty line
  };
  for (const auto& c : cases) {
    Settings s = Read(c.file);
    EXPECT_EQ(s.LargeWindow, c.large) << (c.file ? *c.file : "no file");
    EXPECT_EQ(s.SoundOn, c.sound) << (c.file ? *c.file : "no file");
  }
}

// A file that hands out one byte at each read.
class Trickle final : public platform::FileReader {
 public:
  explicit Trickle(platform::Bytes bytes) : bytes_(std::move(bytes)) {}
  std::size_t read(std::uint8_t* to, std::size_t n) override {
    if (n == 0 || at_ == bytes_.size()) return 0;
    *to = bytes_[at_++];
    return 1;
  }

 private:
  platform::Bytes bytes_;
  std::size_t at_ = 0;
};

// UTF-16 text of `chars` (each a code below 65536) after its byte-order mark.
std::string Utf16(const std::u16string& chars, bool littleEndian) {
  std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
  for (char16_t c : chars) {
    const char low = static_cast<char>(c & 0xFF), high = static_cast<char>(c >> 8);
    bytes += littleEndian ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

// As editors save the file: a byte-order mark at the very start is no
// setting; UTF-16 is read as its characters. Anything else reads as its bytes,
// as before, a mark elsewhere or half a mark included.
TEST(SettingsFile, EditorEncodingsWithAByteOrderMark) {
  struct Case {
    const char* name;
    std::string file;
    int large, sound;
  };
  const Case cases[] = {
      {"UTF-8 with its mark", "\xEF\xBB\xBF" "1,1", 1, 1},
      {"UTF-8, the mark alone", "\xEF\xBB\xBF", 0, 0},
      {"UTF-16 little-endian, two lines", Utf16(u"1\r\n1\r\n", true), 1, 1},
      {"UTF-16 big-endian", Utf16(u"1,7", false), 1, 7},
      {"UTF-16, a blank and a tab in front", Utf16(u" \t1,\t1", true), 1, 1},
      {"UTF-16, a character beyond one byte ends the number", Utf16(u"1\u30011,2", true), 1, 2},
      {"UTF-16, a character beyond one byte is no digit", Utf16(u"\uFF11,1", true), 0, 1},
      {"UTF-16, a zero character ends a field", Utf16(std::u16string(u"1\0" u"1", 3), true), 1, 1},
      {"UTF-16, an odd byte at the end", Utf16(u"1,1", true) + "\x31", 1, 1},
      {"UTF-16, the mark alone", "\xFF\xFE", 0, 0},
      {"a mark after the start is text", "1,\xEF\xBB\xBF" "1", 1, 0},
      {"half a UTF-8 mark is text", "\xEF\xBB" "1,1", 0, 1},
      {"the UTF-16 mark's bytes after the start", "1,\xFF\xFE" "1", 1, 0},
      {"no mark: 16-bit text is its bytes", std::string("1\0,\0" "1\0", 6), 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Settings s = Read(c.file);
    EXPECT_EQ(s.LargeWindow, c.large);
    EXPECT_EQ(s.SoundOn, c.sound);
    // The same when the file comes a byte at a time (a mark split across reads).
    Trickle trickle(B(c.file));
    const Settings t = ReadSettings(&trickle);
    EXPECT_EQ(t.LargeWindow, c.large);
    EXPECT_EQ(t.SoundOn, c.sound);
  }
}

TEST(SettingsFile, FieldsKeepQuotesInnerBlanksAndLoneCarriageReturns) {
  const std::string file = " \t\"a,b\" c ,x\ry\r\nlast";
  platform::BytesReader reader(B(file));
  SettingsInput in(reader);
  EXPECT_EQ(ReadSettingsField(in), "\"a,b\" c ");
  EXPECT_EQ(ReadSettingsField(in), "x\ry");
  EXPECT_EQ(ReadSettingsField(in), "last");
  EXPECT_EQ(in.consumed(), file.size());
}

// A field may run for 1 MiB, blanks in front included; one byte more makes it
// unreadable, which reads as empty, and an unreadable first field leaves the
// second unread.
TEST(SettingsFile, FieldsUpToOneMebibyteAndBeyond) {
  const std::size_t max = kMaxSettingsFieldBytes;
  struct Case {
    const char* name;
    std::string file;
    int large, sound;
  };
  const Case cases[] = {
      {"second field of exactly 1 MiB", "1,1" + std::string(max - 1, ' '), 1, 1},
      {"second field one byte longer", "1,1" + std::string(max, ' '), 1, 0},
      {"first field of exactly 1 MiB", "1" + std::string(max - 1, ' ') + ",1", 1, 1},
      {"first field one byte longer", "1" + std::string(max, ' ') + ",1", 0, 0},
      {"1 MiB of blanks in front of a field", std::string(max - 1, ' ') + "1,1", 1, 1},
      {"one blank more", std::string(max, ' ') + "1,1", 0, 0},
      {"a long quoted field", "\"" + std::string(max - 2, ',') + "\",1", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings s = Read(c.file);
    EXPECT_EQ(s.LargeWindow, c.large);
    EXPECT_EQ(s.SoundOn, c.sound);
  }
}

// The file is read from its start, and no further than its two fields or the
// limit of an unreadable one, however long it goes on.
TEST(SettingsFile, AFileWithoutEndIsReadOnlyAsFarAsItsFields) {
  EndlessFile fields("1\r\n1\r\n", 'x');
  Settings s = ReadSettings(&fields);
  EXPECT_EQ(s.LargeWindow, 1);
  EXPECT_EQ(s.SoundOn, 1);
  EXPECT_LE(fields.given, 4096u);

  EndlessFile noEnd("1,", '7');  // the second field never ends
  s = ReadSettings(&noEnd);
  EXPECT_EQ(s.LargeWindow, 1);
  EXPECT_EQ(s.SoundOn, 0);
  EXPECT_LE(noEnd.given, kMaxSettingsFieldBytes + 8192);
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
