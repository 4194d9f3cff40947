/*
 * Checks the stage's readers of numbers in event text. TextToInt parses like atoi but clamps to
 * the 32-bit range. TextToDouble and TextToFloat parse like atof in the C locale and return
 * nullopt for NaN, infinity and overflow; TextToFloat also refuses finite values beyond float
 * range. Each failing case prints its quoted input.
 */
#include "stage/event_numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

using stage::TextToDouble;
using stage::TextToFloat;
using stage::TextToInt;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// Out-of-range text clamps rather than wraps, so "2147483648" gives kMax. Leading zeros never
// count toward overflow, so the 29-digit "…7" reads as 7.
TEST(EventNumbers, IntegersReadAsAtoiAndClampTo32Bits) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"30", 30},
      {"-7", -7},
      {"+12", 12},
      {" \t\v\f\r\n42", 42},
      {"12abc", 12},
      {"3.9", 3},
      {"", 0},
      {"abc", 0},
      {"- 5", 0},
      {"--5", 0},
      {" 1 2", 1},
      {"0x1A", 0},
      {"2147483647", kMax},
      {"2147483648", kMax},
      {"99999999999999999999999", kMax},
      {"-2147483648", kMin},
      {"-2147483649", kMin},
      {"-99999999999999999999", kMin},
      {"00000000000000000000000000007", 7},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToInt(c.text), c.value) << '"' << c.text << '"';
}

// "1e-400" underflows to 0.0 and is accepted, unlike "1e999", which is refused in the next test.
TEST(EventNumbers, FloatsReadAsAtofInTheCLocale) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"1.5", 1.5}, {" -2.25x", -2.25}, {"1e2", 100.0}, {".5", 0.5},
      {"", 0.0},    {"abc", 0.0},       {"0x10", 16.0}, {"3,5", 3.0},
      {"+4.", 4.0}, {"1e-400", 0.0},    {"X_MAX", 0.0},
  };
  for (const auto& c : cases) {
    // ASSERT ends the test before the next line dereferences an empty optional.
    ASSERT_TRUE(TextToDouble(c.text).has_value()) << c.text;
    EXPECT_EQ(*TextToDouble(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(EventNumbers, NanInfinityAndOverflowAreRefused) {
  for (const char* text : {"nan", "NAN(123)", "-nan", "inf", "-Infinity", "1e999", "-1e400"}) {
    EXPECT_EQ(TextToDouble(text), std::nullopt) << text;
    EXPECT_EQ(TextToFloat(text), std::nullopt) << text;
  }
}

// 1e39 fits a double but exceeds the float maximum of about 3.4028e38, while 3.4e38 stays just
// under it.
TEST(EventNumbers, FloatsBeyondFloatRangeAreRefusedOnlyAsFloats) {
  EXPECT_EQ(TextToDouble("1e39"), 1e39);
  EXPECT_EQ(TextToFloat("1e39"), std::nullopt);
  EXPECT_EQ(TextToFloat("-1e39"), std::nullopt);
  EXPECT_EQ(TextToFloat("3.4e38"), 3.4e38f);
  EXPECT_EQ(TextToFloat("0.1"), 0.1f);
}

}  // namespace
