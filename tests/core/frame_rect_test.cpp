/*
 * Tests AnimationInfo::GetFrameRect, which picks one frame of a horizontal strip: the tick is
 * wrapped (loop) or clamped (no loop) within frames × interval ticks, divided by the interval, and
 * that frame index times w is added to x. Hand-picked ticks, invalid counts and a sweep against a
 * 64-bit reference are checked in turn.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "core/registry.h"

namespace {

struct FrameCase {
  bool loop;
  int32_t tick;
  float x;
};

// Four frames of three ticks make a 12-tick cycle: tick 11 is frame 3, so x = 10 + 3 × 16 = 58;
// looping, tick -4 stays -4 after the remainder and gives frame -1, x = -6; without loop, tick 12
// clamps to 11.
TEST(GetFrameRect, FramesLieSideBySide) {
  AnimationInfo info;
  info.x = 10.0f;
  info.y = 5.0f;
  info.w = 16.0f;
  info.h = 12.0f;
  info.frames = 4;
  info.interval = 3;
  const FrameCase cases[] = {
      {true, 0, 10},   {true, 2, 10},   {true, 3, 26},  {true, 5, 26},   {true, 11, 58},
      {true, 12, 10},  {true, -1, 10},  {true, -4, -6}, {false, 12, 58}, {false, 100, 58},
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

// The rectangle as computed with 64-bit arithmetic throughout.
Selene::RectF WideFrameRect(const AnimationInfo& a, int32_t tick) {
  // Multiplied in 64 bits, so even INT32_MAX × INT32_MAX cannot overflow the cycle length.
  const int64_t n = static_cast<int64_t>(a.frames) * a.interval;
  if (a.frames <= 0 || a.interval <= 0) return Selene::RectF{a.x, a.y, a.w, a.h};
  const int64_t t = a.loop ? tick % n : (tick >= n ? n - 1 : (tick < 0 ? 0 : tick));
  const int64_t k = t / a.interval;
  return Selene::RectF{a.x + static_cast<float>(k) * a.w, a.y, a.w, a.h};
}

TEST(GetFrameRect, SameAsWideArithmeticOverFrameCountsIntervalsAndTicks) {
  // 46340 squared is below INT32_MAX and 46341 squared above it, so these pairs straddle a 32-bit
  // overflow of frames × interval.
  const int32_t counts[] = {-1, 0, 1, 2, 3, 4, 7, 60, 255, 46340, 46341, 65536, INT32_MAX};
  AnimationInfo info;
  info.x = 10.0f;
  info.y = 5.0f;
  info.w = 16.0f;
  info.h = 12.0f;
  for (int32_t frames : counts) {
    for (int32_t interval : counts) {
      const int64_t n = static_cast<int64_t>(frames) * interval;
      // Both sides of one and two whole cycles, and the ends of the tick range.
      std::vector<int64_t> ticks = {INT32_MIN, INT32_MIN + 1, -1,       0, 1, 5,
                                    1000,      INT32_MAX - 1, INT32_MAX};
      for (int64_t base : {n, 2 * n, -n, -2 * n}) {
        for (int64_t d : {-1, 0, 1}) ticks.push_back(base + d);
      }
      for (bool loop : {true, false}) {
        info.frames = frames;
        info.interval = interval;
        info.loop = loop;
        for (int64_t wide : ticks) {
          // Cycle multiples near INT32_MAX fall outside the tick type and are skipped.
          if (wide < INT32_MIN || wide > INT32_MAX) continue;
          const auto tick = static_cast<int32_t>(wide);
          const Selene::RectF want = WideFrameRect(info, tick);
          const Selene::RectF got = info.GetFrameRect(tick);
          EXPECT_EQ(got.x, want.x)
              << frames << " x " << interval << " loop " << loop << " tick " << tick;
          EXPECT_EQ(got.y, want.y);
          EXPECT_EQ(got.w, want.w);
          EXPECT_EQ(got.h, want.h);
        }
      }
    }
  }
}

}  // namespace
