/*
 * Keeps the voice list under the mixer's mutex, so attaching, detaching, rendering and advancing
 * never overlap.
 */
#include "audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace Selene::impl {

float VolumeToGain(float volume) {
  // NaN would pass std::clamp unchanged; otherwise 150 gives 1.0 and 25 gives 0.25.
  if (std::isnan(volume)) return 0.0f;
  return std::clamp(volume, 0.0f, 100.0f) / 100.0f;
}

void Mixer::Attach(Voice* voice) {
  std::lock_guard lock(mutex_);
  voices_.push_back(voice);
}

void Mixer::Detach(Voice* voice) {
  std::lock_guard lock(mutex_);
  voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
}

void Mixer::Render(float* out, int frames) {
  const int samples = frames * kMixChannels;
  // Voices add into the zeroed buffer; clamping after all of them turns 0.7 + 0.6 into 1.0.
  std::fill(out, out + samples, 0.0f);
  std::lock_guard lock(mutex_);
  for (Voice* voice : voices_) voice->MixInto(out, frames);
  for (int i = 0; i < samples; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::Advance(int frames) {
  std::lock_guard lock(mutex_);
  for (Voice* voice : voices_) voice->Skip(frames);
}

}  // namespace Selene::impl
