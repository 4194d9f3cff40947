// The sound manager: owns the mixer and the audio device that plays it.
// Without a device (none, or the dummy driver's) the mixer is advanced by the
// clock in Update, silently, so sounds still finish as they would when heard;
// nothing is decoded or mixed for that.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "audio/mixer.h"
#include "audio/static_sound.h"
#include "audio/stream_sound.h"
#include "common/factories.h"
#include "common/object.h"

namespace Selene::impl {
namespace {

class SoundManager final : public RefCounted<ISoundManager> {
 public:
  explicit SoundManager(std::shared_ptr<SoundAhead> ahead)
      : mixer_(std::make_shared<Mixer>()), ahead_(std::move(ahead)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    // The dummy driver plays nothing either, from a thread that shut-down
    // waits for: sounds are advanced silently instead.
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver != nullptr && std::strcmp(driver, "dummy") == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return;
    }
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = kMixChannels;
    want.samples = 1024;
    want.callback = &SoundManager::Callback;
    want.userdata = mixer_.get();
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return;
    }
    SDL_PauseAudioDevice(device_, 0);
  }

  ~SoundManager() override {
    if (device_ != 0) {
      SDL_CloseAudioDevice(device_);
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }

  void SetPluginDirectory(const char*) override {}

  IStaticSound* CreateStaticSound(const char*, const void* data, int32_t size, int32_t,
                                  int32_t) override {
    if (data == nullptr || size <= 0) return nullptr;
    if (ahead_ != nullptr) {
      if (std::optional<DecodedSound> sound = ahead_->Take(data, static_cast<size_t>(size))) {
        return sound->ok ? impl::CreateStaticSound(mixer_, std::move(sound->pcm)) : nullptr;
      }
    }
    return impl::CreateStaticSound(mixer_, data, static_cast<size_t>(size));
  }

  IStreamSound* CreateStreamSound(IFile* file, const char* decoder, int32_t) override {
    if (decoder == nullptr || std::strcmp(decoder, "OggVorbis") != 0) return nullptr;
    return CreateOggStream(mixer_, file);
  }

  void Update() override {
    if (device_ != 0) return;
    // Silent playback: move on by what the clock says has been heard by now,
    // at most one second of it.
    const auto elapsed = Clock::now() - start_;
    const int64_t due =
        std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() * kMixRate / 1000000;
    rendered_ = std::max(rendered_, due - kMixRate);
    if (rendered_ < due) {
      mixer_->Advance(static_cast<int>(due - rendered_));
      rendered_ = due;
    }
  }

 private:
  using Clock = std::chrono::steady_clock;

  static void Callback(void* mixer, Uint8* stream, int bytes) {
    static_cast<Mixer*>(mixer)->Render(reinterpret_cast<float*>(stream),
                                       bytes / static_cast<int>(sizeof(float) * kMixChannels));
  }

  // Sounds share the mixer, so it outlives the manager while any is alive.
  std::shared_ptr<Mixer> mixer_;
  std::shared_ptr<SoundAhead> ahead_;  // may be null
  SDL_AudioDeviceID device_ = 0;
  Clock::time_point start_ = Clock::now();
  int64_t rendered_ = 0;  // frames played silently since start_
};

}  // namespace

ISoundManager* CreateSoundManager(std::shared_ptr<SoundAhead> ahead) {
  return new SoundManager(std::move(ahead));
}

}  // namespace Selene::impl
