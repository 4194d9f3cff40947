/*
 * Checks FormatScore against a table: every result is ten characters, right-aligned with spaces;
 * from ten billion on, the digits above the last nine become one letter (10 as A, 12 as C, 35 as
 * Z), and scores clamp to Z999999999 above and -999999999 below.
 */
#include <gtest/gtest.h>

#include "core/format.h"

namespace {

TEST(FormatScore, Table) {
  const struct {
    int64_t score;
    const char* text;
  } cases[] = {
      {0, "         0"},
      {123, "       123"},
      {2147483647, "2147483647"},
      {2147483648, "2147483648"},
      {9999999999, "9999999999"},
      {10000000000, "A000000000"},
      {10999999999, "A999999999"},
      {11000000000, "B000000000"},
      {12345678901, "C345678901"},
      {35999999999, "Z999999999"},
      {99999999999, "Z999999999"},
      {-5, "        -5"},
      {-999999999, "-999999999"},
      {-1000000000, "-999999999"},
      {INT64_MIN, "-999999999"},
      {INT64_MAX, "Z999999999"},
  };
  for (const auto& c : cases) {
    const std::string text = FormatScore(c.score);
    EXPECT_EQ(text, c.text) << c.score;
    EXPECT_EQ(text.size(), 10u) << c.score;
  }
}

}  // namespace
