// The sound manager on an audio device, on SDL's dummy driver and with no audio at all.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "audio_fixtures.h"
#include "common/factories.h"
#include "common/object.h"

namespace {

using namespace audio_test;
using Selene::ISoundManager;
using Selene::IStaticSound;
using Selene::IStreamSound;

// Sets SDL_AUDIODRIVER for one test and puts the old value back.
class AudioDriver {
 public:
  explicit AudioDriver(const char* name) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
    setenv("SDL_AUDIODRIVER", name, 1);
  }
  ~AudioDriver() {
    if (old_.empty()) {
      unsetenv("SDL_AUDIODRIVER");
    } else {
      setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
    }
  }

 private:
  std::string old_;
};

std::vector<uint8_t> ShortWav(int frames) {
  return MakeWav(44100, 1, 16, std::vector<int>(frames, 3000));
}

// Without a device, a 50 ms sound played once ends by the clock; a looped one
// (when asked) plays on.
void ExpectSoundsEndByTheClock(ISoundManager* manager, bool alsoLooped) {
  const std::vector<uint8_t> wav = ShortWav(2205);  // 50 ms
  IStaticSound* sound =
      manager->CreateStaticSound("x.wav", wav.data(), static_cast<int32_t>(wav.size()), 1, 0);
  ASSERT_NE(sound, nullptr);
  sound->Play(0, false);
  if (alsoLooped) sound->Play(1, true);
  manager->Update();
  EXPECT_TRUE(sound->IsPlay(0));
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  manager->Update();
  EXPECT_FALSE(sound->IsPlay(0));
  if (alsoLooped) {
    EXPECT_TRUE(sound->IsPlay(1));
  }
  sound->Release();
}

// What the program does with the manager, whatever the device.
void ExerciseManager(ISoundManager* manager) {
  manager->SetPluginDirectory("Plugin/Sound");
  manager->SetPluginDirectory(nullptr);
  const std::vector<uint8_t> wav = ShortWav(441);
  EXPECT_EQ(manager->CreateStaticSound("x.wav", nullptr, 10, 1, 0), nullptr);
  EXPECT_EQ(manager->CreateStaticSound("x.wav", wav.data(), 0, 1, 0), nullptr);
  EXPECT_EQ(manager->CreateStaticSound("x.wav", wav.data(), 30, 1, 0), nullptr);
  IStaticSound* sound =
      manager->CreateStaticSound("x.wav", wav.data(), static_cast<int32_t>(wav.size()), 1, 0);
  ASSERT_NE(sound, nullptr);
  sound->SetVolume(0, 50.0f);
  sound->Play(0, true);
  EXPECT_TRUE(sound->IsPlay(0));

  const Ogg ogg = EncodeOgg(44100, TestSignal(44100, 4410));
  auto* file = new MemoryFile(ogg.bytes, nullptr);
  EXPECT_EQ(manager->CreateStreamSound(file, "Mp3", 1), nullptr);
  EXPECT_EQ(manager->CreateStreamSound(file, nullptr, 1), nullptr);
  EXPECT_EQ(manager->CreateStreamSound(nullptr, "OggVorbis", 1), nullptr);
  IStreamSound* stream = manager->CreateStreamSound(file, "OggVorbis", 1);
  file->Release();
  ASSERT_NE(stream, nullptr);
  stream->Play(-1);
  for (int i = 0; i < 5; ++i) {
    manager->Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(stream->IsPlay());
  EXPECT_TRUE(sound->IsPlay(0));
  stream->Release();
  sound->Release();
}

// The disk driver plays to a file, in real time, from its own thread.
TEST(SoundManager, WorksOnADevice) {
  AudioDriver driver("disk");
  const std::string out = testing::TempDir() + "qv_audio_" + std::to_string(getpid()) + ".raw";
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  const int32_t before = Selene::impl::LiveObjects();
  ISoundManager* manager = Selene::impl::CreateSoundManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  ExerciseManager(manager);

  // The device's callback drives the mixer: a short sound ends by itself.
  const std::vector<uint8_t> wav = ShortWav(441);
  IStaticSound* sound =
      manager->CreateStaticSound("x.wav", wav.data(), static_cast<int32_t>(wav.size()), 1, 0);
  ASSERT_NE(sound, nullptr);
  sound->Play(0, false);
  for (int i = 0; i < 100 && sound->IsPlay(0); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(sound->IsPlay(0));
  sound->Release();

  manager->Release();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the manager quits the audio it started";
  EXPECT_EQ(Selene::impl::LiveObjects(), before);
  unsetenv("SDL_DISKAUDIOFILE");
  std::remove(out.c_str());
}

// The dummy driver's device would play nothing from a thread that shut-down
// waits for: no device is opened and sounds advance by the clock.
TEST(SoundManager, OpensNoDeviceOnTheDummyDriver) {
  AudioDriver driver("dummy");
  ISoundManager* manager = Selene::impl::CreateSoundManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "no device, so no audio kept initialised";
  ExerciseManager(manager);

  ExpectSoundsEndByTheClock(manager, /*alsoLooped=*/false);
  manager->Release();
}

TEST(SoundManager, WorksSilentlyWithoutAudio) {
  AudioDriver driver("no-such-driver");
  ISoundManager* manager = Selene::impl::CreateSoundManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  ExerciseManager(manager);

  ExpectSoundsEndByTheClock(manager, /*alsoLooped=*/true);
  manager->Release();
}

TEST(SoundManager, SoundsMayOutliveTheManager) {
  AudioDriver driver("dummy");
  ISoundManager* manager = Selene::impl::CreateSoundManager();
  ASSERT_NE(manager, nullptr);
  const std::vector<uint8_t> wav = ShortWav(100);
  IStaticSound* sound =
      manager->CreateStaticSound("x.wav", wav.data(), static_cast<int32_t>(wav.size()), 1, 0);
  ASSERT_NE(sound, nullptr);
  sound->Play(0, true);
  manager->Release();
  EXPECT_TRUE(sound->IsPlay(0));
  sound->Stop(-1);
  sound->Release();
}

}  // namespace
