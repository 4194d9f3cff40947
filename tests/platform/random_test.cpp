#include "platform/random.h"

#include <gtest/gtest.h>

TEST(Random, SeedZeroGivesTheKnownSequence) {
  platform::SeedRandom(0);
  const int32_t expected[] = {38, 7719, 21238, 2437, 8855};
  for (int32_t e : expected) EXPECT_EQ(platform::Random(), e);
}

// Reseeding repeats the sequence and counts the draws from zero again, so two
// runs compare equal however many draws came before their seeding.
TEST(Random, ReseedingRepeatsAndCountsDrawsAgain) {
  platform::SeedRandom(12345);
  EXPECT_EQ(platform::RandomDrawCount(), 0u);
  const int32_t a = platform::Random();
  const int32_t b = platform::Random();
  EXPECT_EQ(platform::RandomDrawCount(), 2u);
  platform::SeedRandom(12345);
  EXPECT_EQ(platform::RandomDrawCount(), 0u);
  EXPECT_EQ(platform::Random(), a);
  EXPECT_EQ(platform::Random(), b);
  EXPECT_EQ(platform::RandomDrawCount(), 2u);
}
