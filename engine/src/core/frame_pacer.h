// Frame pacing and the measured frame rate of the frame pump.
#pragma once

#include <chrono>
#include <cstdint>

namespace Selene::impl {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // When the frame that asks at `now` may start. Frames start one period
  // apart; a frame that asks after its deadline starts at once and the next
  // deadline counts from it, so lost time is never caught up. The first frame
  // starts at once. A non-positive rate does not pace.
  Clock::time_point Schedule(Clock::time_point now, int32_t frameRate);

  // Counts a frame started at `now`; the rate is refreshed once a second.
  void CountFrame(Clock::time_point now);
  int32_t FramesPerSecond() const { return fps_; }

 private:
  bool started_ = false;
  Clock::time_point deadline_{};
  bool measuring_ = false;
  Clock::time_point windowStart_{};
  int32_t framesInWindow_ = 0;
  int32_t fps_ = 0;
};

}  // namespace Selene::impl
