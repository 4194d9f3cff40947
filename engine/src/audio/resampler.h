// Linear-interpolation sample-rate conversion of interleaved stereo frames
// pulled from a source on demand.
#pragma once

#include <array>

#include "audio/mixer.h"

namespace Selene::impl {

class LinearResampler {
 public:
  LinearResampler(int sourceRate, int targetRate)
      : step_(static_cast<double>(sourceRate) / targetRate) {}

  // Forgets the source position, e.g. after the source was moved.
  void Reset() {
    primed_ = false;
    frac_ = 0.0;
    inPos_ = inCount_ = 0;
  }

  // Writes up to `frames` target frames into `out`; fewer once the source is
  // exhausted. `pull(float* dst, int frames)` fills source frames and
  // returns how many it gave (0 at the end). With `out` null the frames are
  // only counted, and so are the source's: `pull` gets a null `dst`.
  template <class Pull>
  int Render(float* out, int frames, Pull&& pull) {
    const bool write = out != nullptr;
    if (!primed_) {
      if (!Next(a_, write, pull) || !Next(b_, write, pull)) return 0;
      primed_ = true;
    }
    for (int i = 0; i < frames; ++i) {
      while (frac_ >= 1.0) {
        a_ = b_;
        if (!Next(b_, write, pull)) return i;
        frac_ -= 1.0;
      }
      if (write) {
        const float t = static_cast<float>(frac_);
        out[2 * i] = a_[0] + (b_[0] - a_[0]) * t;
        out[2 * i + 1] = a_[1] + (b_[1] - a_[1]) * t;
      }
      frac_ += step_;
    }
    return frames;
  }

 private:
  using Frame = std::array<float, kMixChannels>;
  static constexpr int kInputFrames = 512;

  template <class Pull>
  bool Next(Frame& f, bool write, Pull& pull) {
    if (inPos_ == inCount_) {
      inCount_ = pull(write ? in_.data() : nullptr, kInputFrames);
      inPos_ = 0;
      if (inCount_ <= 0) {
        inCount_ = 0;
        return false;
      }
    }
    if (write) f = {in_[2 * inPos_], in_[2 * inPos_ + 1]};
    ++inPos_;
    return true;
  }

  double step_;
  double frac_ = 0.0;
  bool primed_ = false;
  Frame a_{}, b_{};
  std::array<float, kInputFrames * kMixChannels> in_{};
  int inPos_ = 0, inCount_ = 0;
};

}  // namespace Selene::impl
