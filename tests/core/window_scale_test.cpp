/*
 * Checks ParseWindowScale and SetWindowScale. In the table, only an argument that is a bare digit
 * from 1 to 4 is taken, each later one overrides an earlier one, and anything else leaves the
 * default 2. The scale multiplies a 320 × 240 drawing area.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/window_scale.h"

namespace {

struct ScaleCase {
  std::vector<const char*> args;  // after the program name
  int32_t scale;
};

TEST(WindowScale, ArgumentsTable) {
  const ScaleCase cases[] = {
      {{}, 2},         {{"1"}, 1},  {{"4"}, 4},      {{"5"}, 2},
      {{"0"}, 2},      {{"2x"}, 2}, {{"1", "3"}, 3}, {{"3", "junk"}, 3},
      {{"", "-1"}, 2}, {{"04"}, 2}, {{" 1"}, 2},     {{"4", "9", "1"}, 1},
  };
  for (const ScaleCase& c : cases) {
    // argv[0] is a program name the parser skips.
    std::vector<const char*> argv{"quorveltan"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(ParseWindowScale(static_cast<int>(argv.size()), argv.data()), c.scale)
        << "first argument: " << (c.args.empty() ? "(none)" : c.args[0]);
  }
}

TEST(WindowScale, SetsDrawingAreaSizes) {
  SetWindowScale(3);
  EXPECT_EQ(screenWidth, 960);
  EXPECT_EQ(screenHeight, 720);
  EXPECT_EQ(screenWidthF, 960.0f);
  EXPECT_EQ(screenHeightF, 720.0f);
  SetWindowScale(2);
  EXPECT_EQ(screenWidth, 640);
  EXPECT_EQ(screenHeight, 480);
}

}  // namespace
