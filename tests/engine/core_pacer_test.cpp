// Frame pacing by deadline and the measured frame rate, on a made-up clock.
#include <gtest/gtest.h>

#include "core/frame_pacer.h"

namespace {

using Selene::impl::FramePacer;
using Clock = FramePacer::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

TEST(FramePacer, FramesStartOnePeriodApartAndLatenessIsNeverCaughtUp) {
  FramePacer pacer;
  const Clock::time_point t0{};
  const auto period = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / 50));  // 20 ms
  // The first frame starts at once; an early caller waits for its deadline.
  EXPECT_EQ(pacer.Schedule(t0, 50), t0);
  EXPECT_EQ(pacer.Schedule(t0 + milliseconds(5), 50), t0 + period);
  EXPECT_EQ(pacer.Schedule(t0 + milliseconds(21), 50), t0 + 2 * period);
  // 30 ms late: starts now, and the next deadline counts from now.
  const Clock::time_point late = t0 + milliseconds(70);
  EXPECT_EQ(pacer.Schedule(late, 50), late);
  EXPECT_EQ(pacer.Schedule(late + milliseconds(1), 50), late + period);
  // No rate, no pacing.
  EXPECT_EQ(pacer.Schedule(late + milliseconds(2), 0), late + milliseconds(2));
}

TEST(FramePacer, MeasuresFramesPerSecondOverEachSecond) {
  FramePacer pacer;
  const Clock::time_point t0{};
  EXPECT_EQ(pacer.FramesPerSecond(), 0);
  for (int i = 0; i <= 60; ++i) pacer.CountFrame(t0 + microseconds(i * 1000000 / 60));
  EXPECT_EQ(pacer.FramesPerSecond(), 60);
  for (int i = 1; i <= 30; ++i)
    pacer.CountFrame(t0 + milliseconds(1000) + microseconds(i * 1000000 / 30));
  EXPECT_EQ(pacer.FramesPerSecond(), 30);
}

}  // namespace
