#include "platform/random.h"

#include <gtest/gtest.h>

TEST(Random, SeedZeroGivesTheKnownSequence) {
  platform::SeedRandom(0);
  const int32_t expected[] = {38, 7719, 21238, 2437, 8855};
  for (int32_t e : expected) EXPECT_EQ(platform::Random(), e);
}

TEST(Random, ReseedingRepeatsAndCountsDraws) {
  platform::SeedRandom(12345);
  const uint64_t before = platform::RandomDrawCount();
  const int32_t a = platform::Random();
  const int32_t b = platform::Random();
  platform::SeedRandom(12345);
  EXPECT_EQ(platform::Random(), a);
  EXPECT_EQ(platform::Random(), b);
  EXPECT_EQ(platform::RandomDrawCount() - before, 4u);
}
