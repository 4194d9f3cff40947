#include <gtest/gtest.h>

#include "core/registry.h"

namespace {

struct FrameCase {
  bool loop;
  int32_t tick;
  float x;
};

TEST(GetFrameRect, FramesLieSideBySide) {
  AnimationInfo info;
  info.x = 10.0f;
  info.y = 5.0f;
  info.w = 16.0f;
  info.h = 12.0f;
  info.frames = 4;
  info.interval = 3;
  const FrameCase cases[] = {
      {true, 0, 10},   {true, 2, 10},   {true, 3, 26},    {true, 5, 26},   {true, 11, 58},
      {true, 12, 10},  {true, -1, 10},  {true, -4, -6},   {false, 12, 58}, {false, 100, 58},
      {false, -5, 10}, {false, 11, 58}, {false, 6, 42},
  };
  for (const FrameCase& c : cases) {
    info.loop = c.loop;
    const Selene::RectF r = info.GetFrameRect(c.tick);
    EXPECT_EQ(r.x, c.x) << "loop " << c.loop << " tick " << c.tick;
    EXPECT_EQ(r.y, 5.0f);
    EXPECT_EQ(r.w, 16.0f);
    EXPECT_EQ(r.h, 12.0f);
  }
}

TEST(GetFrameRect, NoPositiveFramesOrIntervalGivesFirstFrame) {
  AnimationInfo info;  // never registered: frames -1, interval 0
  info.x = 7.0f;
  for (int32_t tick : {0, 1, -3, 1000}) EXPECT_EQ(info.GetFrameRect(tick).x, 7.0f);
  info.frames = 4;
  info.interval = -2;
  EXPECT_EQ(info.GetFrameRect(5).x, 7.0f);
  info.frames = 0;
  info.interval = 3;
  EXPECT_EQ(info.GetFrameRect(5).x, 7.0f);
}

}  // namespace
