// Tests of the portable text services and of routing through the installed ones.
#include "runtime/text_services.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/portable_text.h"
#include "runtime/text.h"
#include "runtime/text_to_number.h"

namespace tq {
namespace {

int Compare(const Text& a, const Text& b) {
  return platform::PortableTextServices().compare(reinterpret_cast<const std::uint8_t*>(a.data()),
                                        a.size(),
                                        reinterpret_cast<const std::uint8_t*>(b.data()),
                                        b.size());
}

int SignOfInt(int v) { return (v > 0) - (v < 0); }

TEST(PortableTextServices, ComparesBytesIgnoringZeros) {
  struct Case {
    Text a, b;
    int want;
  };
  const Case cases[] = {
      {"", "", 0},
      {Text(1, '\0'), "", 0},
      {Text("\0A\0", 3), "A", 0},
      {"A", "B", -1},
      {"B", "A", 1},
      {"A", "AB", -1},
      {Text("AB\0", 3), "A", 1},
      {"Z", "a", -1},
      {"\x7F", "\x80", -1},  // unsigned bytes: katakana sort after ASCII
      {"\xE8", "\x20", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "a size " << c.a.size() << " b size " << c.b.size()
                                    << " want " << c.want);
    EXPECT_EQ(SignOfInt(Compare(c.a, c.b)), c.want);
  }
}

TEST(PortableTextServices, UpperCasesAsciiLettersOnly) {
  Text s = std::string("az`{AZ@[09\xE1\xF5", 12) + Text(1, '\0');
  platform::PortableTextServices().toUpper(reinterpret_cast<std::uint8_t*>(s.data()), s.size());
  EXPECT_EQ(s, std::string("AZ`{AZ@[09\xE1\xF5", 12) + Text(1, '\0'));
}

// Stands in for a backend's locale services: everything collates equal and
// nothing changes case.
class FlatText final : public platform::TextServices {
 public:
  int compare(const std::uint8_t*, std::size_t, const std::uint8_t*, std::size_t) override {
    return 0;
  }
  void toUpper(std::uint8_t*, std::size_t) override {}
};

class InstalledTextServices : public testing::Test {
 protected:
  void TearDown() override { InstallTextServices(platform::PortableTextServices()); }
  FlatText flat_;
};

TEST_F(InstalledTextServices, PortableIsTheDefault) {
  EXPECT_EQ(&CurrentTextServices(), &platform::PortableTextServices());
}

TEST_F(InstalledTextServices, StringOperationsUseTheInstalledOnes) {
  InstallTextServices(flat_);
  EXPECT_EQ(&CurrentTextServices(), &flat_);
  EXPECT_TRUE(TextEquals("A", "B"));
  // The radix letter and digits are matched after upper-casing, so without it
  // only upper-case literals read.
  EXPECT_EQ(TextToNumber("&hff"), 0);
  EXPECT_EQ(TextToNumber("&HFF"), 255);
  InstallTextServices(platform::PortableTextServices());
  EXPECT_FALSE(TextEquals("A", "B"));
  EXPECT_EQ(TextToNumber("&hff"), 255);
}

}  // namespace
}  // namespace tq
