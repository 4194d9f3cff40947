/*
 * Paces frames to a fixed period and measures frames per second over windows of at least one
 * second.
 */
#include "core/frame_pacer.h"

#include <algorithm>
#include <cmath>

namespace Selene::impl {

FramePacer::Clock::time_point FramePacer::Schedule(Clock::time_point now, int32_t frameRate) {
  if (frameRate <= 0) {
    started_ = false;
    return now;
  }
  // At rate 60 the period is about 16.7 ms; a frame that asks 5 ms after its deadline starts at
  // once, and the next deadline is 16.7 ms after it.
  const Clock::time_point start = started_ ? std::max(deadline_, now) : now;
  started_ = true;
  deadline_ = start + std::chrono::duration_cast<Clock::duration>(
                          std::chrono::duration<double>(1.0 / frameRate));
  return start;
}

void FramePacer::CountFrame(Clock::time_point now) {
  if (!measuring_) {
    measuring_ = true;
    windowStart_ = now;
    framesInWindow_ = 0;
  }
  ++framesInWindow_;
  const std::chrono::duration<double> elapsed = now - windowStart_;
  if (elapsed.count() >= 1.0) {
    // Counting includes the window's opening frame, so there is one fewer interval than frames:
    // frames at 0, 1/60 … 1 s make 61, and (61-1)/1.0 = 60. The current frame then opens the next
    // window.
    fps_ = static_cast<int32_t>(std::lround((framesInWindow_ - 1) / elapsed.count()));
    windowStart_ = now;
    framesInWindow_ = 1;
  }
}

}  // namespace Selene::impl
