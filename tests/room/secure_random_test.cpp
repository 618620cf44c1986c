// Codes, tokens and shuffle numbers from getrandom: their forms, and no sign of a stuck or narrow source.
#include <gtest/gtest.h>

#include <set>

#include "room/protocol.h"
#include "room/secure_random.h"

namespace tq::room {
namespace {

// The bounds below are far outside what chance gives (a character of the
// alphabet missing from 20,000 drawn is about 10^-275 likely; the mean is 17
// standard deviations from either bound): a failure is a broken source.
TEST(SecureRandom, CodesAreTheNodeLetterAndTenCharactersOfTheAlphabetEachOneDrawn) {
  std::set<std::string> codes;
  std::set<char> seen;
  for (int i = 0; i < 2000; ++i) {
    const std::string code = NewRoomCode('B');
    ASSERT_EQ(code.size(), 1 + kCodeRandomChars);
    EXPECT_EQ(code[0], 'B');
    EXPECT_EQ(NormalizeRoomCode(code), code);
    seen.insert(code.begin() + 1, code.end());
    codes.insert(code);
  }
  EXPECT_EQ(codes.size(), 2000u);
  EXPECT_EQ(seen.size(), kCodeAlphabet.size());
}

TEST(SecureRandom, TokensAre128BitsOfLowercaseHexAndUnitsFillTheUnitInterval) {
  std::set<std::string> tokens;
  for (int i = 0; i < 1000; ++i) {
    const std::string token = NewResumeToken();
    ASSERT_EQ(token.size(), 32u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
    tokens.insert(token);
  }
  EXPECT_EQ(tokens.size(), 1000u);
  SecureRandom random;
  double sum = 0;
  std::array<int, 8> jumps{};  // what the shuffle makes of each number
  for (int i = 0; i < 10000; ++i) {
    const double u = random.NextUnit();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
    sum += u;
    ++jumps[static_cast<int>(u * 8)];
  }
  EXPECT_GT(sum / 10000, 0.45);
  EXPECT_LT(sum / 10000, 0.55);
  for (int n : jumps) EXPECT_GT(n, 1000);  // 1250 expected each
}

}  // namespace
}  // namespace tq::room
