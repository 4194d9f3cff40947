// The software mixer behind the audio device: every playing sound is a Voice
// that adds its samples into the mix. The device callback and tests call
// Render; without a device the manager calls Advance instead, which moves
// every sound on exactly as Render would but makes no samples, so nothing is
// decoded or mixed that nobody hears. A mixer is either rendered or advanced
// for its whole life: a voice moved on silently holds no samples to go on
// from. The voices' state is guarded by the mixer's one mutex, which the
// sound objects take for every change they make.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace Selene::impl {

// The mix format: interleaved stereo float frames at this rate.
inline constexpr int kMixRate = 44100;
inline constexpr int kMixChannels = 2;
// Sample rates the decoders accept; anything outside is refused.
inline constexpr int kMinSourceRate = 1000;
inline constexpr int kMaxSourceRate = 192000;

// Volume 0..100 (clamped; NaN counts as 0) as a linear gain 0..1.
float VolumeToGain(float volume);

class Voice {
 public:
  virtual ~Voice() = default;
  // Adds `frames` frames into `out`; called with the mixer's mutex held.
  virtual void MixInto(float* out, int frames) = 0;
  // Moves on by `frames` frames as MixInto would, to the same state, without
  // making them; called with the mixer's mutex held.
  virtual void Skip(int frames) = 0;
};

class Mixer {
 public:
  // Guards the state of every attached voice.
  std::mutex& Mutex() { return mutex_; }
  void Attach(Voice* voice);
  void Detach(Voice* voice);  // after it returns, the voice is never called again
  // Writes `frames` mixed frames into `out` (overwriting it), each sample
  // clamped to -1..1.
  void Render(float* out, int frames);
  // Moves every voice on by `frames` frames as Render would, silently.
  void Advance(int frames);

 private:
  std::mutex mutex_;
  std::vector<Voice*> voices_;
};

}  // namespace Selene::impl
