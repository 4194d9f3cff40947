/*
 * Implements sound effects that keep their whole decoded sample buffer and play it on a fixed
 * array of independent layers. Each sound registers with the shared mixer when built and
 * unregisters when destroyed. MixInto and Skip both run Mix over every active layer, so hearing a
 * sound and skipping it move its layers the same way. The public layer calls take the mixer's
 * mutex before touching any layer.
 */
#include "audio/static_sound.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "audio/decode.h"
#include "common/object.h"

namespace Selene::impl {
namespace {

// Layer rules: Play on a playing layer only takes the new loop flag; a
// layer that is stopped, paused or finished starts again from the beginning.
// A paused layer is not playing.
class StaticSound final : public RefCounted<IStaticSound>, private Voice {
 public:
  StaticSound(std::shared_ptr<Mixer> mixer, UninitVector<float> pcm)
      : mixer_(std::move(mixer)), pcm_(std::move(pcm)) {
    mixer_->Attach(this);
  }
  ~StaticSound() override { mixer_->Detach(this); }

  void Play(int32_t layer, bool loop) override {
    // An out-of-range layer is ignored before the lock is taken.
    if (!InRange(layer)) return;
    std::lock_guard lock(mixer_->Mutex());
    Layer& l = layers_[layer];
    // A paused layer restarts from frame 0 rather than resuming; only a layer that is actively
    // playing keeps its position.
    if (!l.playing || l.paused) {
      l.playing = true;
      l.paused = false;
      l.pos = 0;
    }
    l.loop = loop;
  }

  void Stop(int32_t layer) override {
    // -1 means every layer; any other out-of-range value does nothing.
    if (layer != -1 && !InRange(layer)) return;
    std::lock_guard lock(mixer_->Mutex());
    for (int i = 0; i < kStaticSoundLayers; ++i) {
      if (layer == -1 || layer == i) {
        layers_[i].playing = layers_[i].paused = false;
        layers_[i].pos = 0;
      }
    }
  }

  void Pause(int32_t layer) override {
    if (!InRange(layer)) return;
    std::lock_guard lock(mixer_->Mutex());
    // Pausing a layer that is not playing does nothing, so IsPause stays false for it.
    if (layers_[layer].playing) layers_[layer].paused = true;
  }

  bool IsPause(int32_t layer) override {
    if (!InRange(layer)) return false;
    std::lock_guard lock(mixer_->Mutex());
    return layers_[layer].paused;
  }

  bool IsPlay(int32_t layer) override {
    if (!InRange(layer)) return false;
    std::lock_guard lock(mixer_->Mutex());
    return layers_[layer].playing && !layers_[layer].paused;
  }

  void SetVolume(int32_t layer, float volume) override {
    if (!InRange(layer)) return;
    std::lock_guard lock(mixer_->Mutex());
    layers_[layer].gain = VolumeToGain(volume);
  }

 private:
  struct Layer {
    bool playing = false;
    bool paused = false;
    bool loop = false;
    size_t pos = 0;  // next frame to play
    float gain = 1.0f;
  };

  static bool InRange(int32_t layer) { return layer >= 0 && layer < kStaticSoundLayers; }

  void MixInto(float* out, int frames) override { Mix(out, frames); }
  // Skip runs the same position logic without producing audio, so a sound that nobody hears still
  // ends or loops on time.
  void Skip(int frames) override { Mix(nullptr, frames); }

  // Plays `frames` frames of every layer, added into `out` unless it is null.
  void Mix(float* out, int frames) {
    const size_t total = pcm_.size() / kMixChannels;
    for (Layer& l : layers_) {
      if (!l.playing || l.paused) continue;
      // With no samples the copy length would be 0 on every pass and the loop below would never
      // finish, so the layer is stopped here instead.
      if (total == 0) {
        l.playing = false;
        continue;
      }
      size_t done = 0;
      while (done < static_cast<size_t>(frames)) {
        // The step is limited by the frames still wanted and by the frames left in the sound.
        // Example: total 100, pos 90, frames 30 gives n = 10, then pos wraps to 0, and a looping
        // layer takes the remaining 20 on the next pass.
        const size_t n = std::min(static_cast<size_t>(frames) - done, total - l.pos);
        if (out != nullptr) {
          const float* src = pcm_.data() + l.pos * kMixChannels;
          float* dst = out + done * kMixChannels;
          // Samples are added into out rather than copied, so all layers and other voices sum
          // together, each scaled by its own gain.
          for (size_t i = 0; i < n * kMixChannels; ++i) dst[i] += src[i] * l.gain;
        }
        l.pos += n;
        done += n;
        if (l.pos == total) {
          l.pos = 0;
          if (!l.loop) {
            l.playing = false;
            break;
          }
        }
      }
    }
  }

  std::shared_ptr<Mixer> mixer_;
  const UninitVector<float> pcm_;  // interleaved stereo at kMixRate
  std::array<Layer, kStaticSoundLayers> layers_;
};

}  // namespace

IStaticSound* CreateStaticSound(std::shared_ptr<Mixer> mixer, const void* data, size_t size) {
  UninitVector<float> pcm;
  if (!DecodeSound(data, size, pcm)) return nullptr;
  return new StaticSound(std::move(mixer), std::move(pcm));
}

IStaticSound* CreateStaticSound(std::shared_ptr<Mixer> mixer, UninitVector<float> pcm) {
  return new StaticSound(std::move(mixer), std::move(pcm));
}

}  // namespace Selene::impl
