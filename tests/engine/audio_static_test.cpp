// Sound effects on the mixer: layers, looping, the Play/Stop/Pause rules,
// volumes and clamping, measured on the mixed output; silent playback keeps
// every layer where rendering would.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "audio/static_sound.h"
#include "audio_fixtures.h"
#include "common/object.h"

namespace {

using namespace audio_test;
using Selene::IStaticSound;
using Selene::impl::Mixer;

constexpr int kFrames = 100;

// Frame i of the sound is (i + 1) / 1024 on the left and minus that on the
// right, so every output sample tells which frames were mixed into it.
float Left(int frame) { return static_cast<float>(frame + 1) / 1024.0f; }

class StaticSoundTest : public testing::Test {
 protected:
  void SetUp() override {
    std::vector<int> samples;
    for (int i = 0; i < kFrames; ++i) {
      samples.push_back((i + 1) * 32);
      samples.push_back(-(i + 1) * 32);
    }
    const std::vector<uint8_t> wav = MakeWav(44100, 2, 16, samples);
    sound_ = Selene::impl::CreateStaticSound(mixer_, wav.data(), wav.size());
    ASSERT_NE(sound_, nullptr);
  }
  void TearDown() override { Selene::impl::SafeRelease(sound_); }

  // Renders `frames` frames and checks the left channel against the sum of
  // the sound's frames listed per output frame (-1: nothing).
  void ExpectFrames(int frames, const std::vector<std::vector<int>>& layersAt) {
    const std::vector<float> out = Render(*mixer_, frames);
    for (int i = 0; i < frames; ++i) {
      float expected = 0.0f;
      for (const std::vector<int>& layer : layersAt) {
        if (layer[i] >= 0) expected += Left(layer[i]);
      }
      ASSERT_NEAR(out[2 * i], expected, 1e-6) << "output frame " << i;
      ASSERT_NEAR(out[2 * i + 1], -expected, 1e-6) << "output frame " << i;
    }
  }
  // Frames first, first+1, ... of a layer over `count` output frames,
  // wrapping when looping and -1 after the end otherwise.
  static std::vector<int> Run(int first, int count, bool loop) {
    std::vector<int> v;
    for (int i = 0; i < count; ++i) {
      const int f = first + i;
      v.push_back(loop ? f % kFrames : (f < kFrames ? f : -1));
    }
    return v;
  }

  std::shared_ptr<Mixer> mixer_ = std::make_shared<Mixer>();
  IStaticSound* sound_ = nullptr;
};

TEST_F(StaticSoundTest, LayersMixAndLoop) {
  sound_->Play(0, true);
  ExpectFrames(30, {Run(0, 30, true)});
  sound_->Play(3, false);
  ExpectFrames(150, {Run(30, 150, true), Run(0, 150, false)});
  EXPECT_TRUE(sound_->IsPlay(0));
  EXPECT_FALSE(sound_->IsPlay(3)) << "a layer without loop ends";
}

TEST_F(StaticSoundTest, PlayOnAPlayingLayerKeepsItsPositionAndTakesTheLoopFlag) {
  sound_->Play(1, false);
  ExpectFrames(60, {Run(0, 60, false)});
  sound_->Play(1, true);  // keeps going from frame 60, now looping
  ExpectFrames(80, {Run(60, 80, true)});
  sound_->Play(1, false);  // keeps going from frame 40, ends at the end
  ExpectFrames(80, {Run(40, 80, false)});
  EXPECT_FALSE(sound_->IsPlay(1));

  sound_->Play(1, false);  // a finished layer starts again
  ExpectFrames(10, {Run(0, 10, false)});
  sound_->Stop(1);
  sound_->Play(1, false);  // so does a stopped one
  ExpectFrames(10, {Run(0, 10, false)});
}

TEST_F(StaticSoundTest, StopAllAndLayersOutOfRange) {
  for (int layer : {0, 5, 7}) sound_->Play(layer, true);
  for (int layer : {-2, 8, 100}) {
    sound_->Play(layer, true);
    sound_->Stop(layer);
    sound_->Pause(layer);
    sound_->SetVolume(layer, 0.0f);
    EXPECT_FALSE(sound_->IsPlay(layer)) << layer;
    EXPECT_FALSE(sound_->IsPause(layer)) << layer;
  }
  sound_->Play(-1, true);  // -1 means all only for Stop
  sound_->Pause(-1);
  EXPECT_FALSE(sound_->IsPlay(-1));
  ExpectFrames(10, {Run(0, 10, true), Run(0, 10, true), Run(0, 10, true)});
  sound_->Stop(-1);
  for (int layer = 0; layer < 8; ++layer) EXPECT_FALSE(sound_->IsPlay(layer)) << layer;
  ExpectFrames(10, {});
}

TEST_F(StaticSoundTest, PauseSilencesUntilPlayStartsAgain) {
  sound_->Pause(2);
  EXPECT_FALSE(sound_->IsPause(2)) << "a stopped layer cannot be paused";
  sound_->Play(2, true);
  ExpectFrames(20, {Run(0, 20, true)});
  sound_->Pause(2);
  EXPECT_TRUE(sound_->IsPause(2));
  EXPECT_FALSE(sound_->IsPlay(2));
  ExpectFrames(20, {});
  sound_->Play(2, true);
  EXPECT_FALSE(sound_->IsPause(2));
  ExpectFrames(20, {Run(0, 20, true)});
  sound_->Pause(2);
  sound_->Stop(2);
  EXPECT_FALSE(sound_->IsPause(2)) << "Stop clears a pause";
}

TEST_F(StaticSoundTest, VolumesAreClampedPerLayer) {
  const struct {
    float volume, gain;
  } cases[] = {{100.0f, 1.0f}, {50.0f, 0.5f},  {0.0f, 0.0f},
               {-20.0f, 0.0f}, {250.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const auto& c : cases) {
    sound_->Stop(-1);
    sound_->SetVolume(4, c.volume);
    sound_->Play(4, false);
    sound_->Play(6, false);  // layer 6 keeps full volume
    const std::vector<float> out = Render(*mixer_, 10);
    for (int i = 0; i < 10; ++i) {
      ASSERT_NEAR(out[2 * i], Left(i) * (1.0f + c.gain), 1e-6) << c.volume << " frame " << i;
    }
  }
}

TEST(StaticSoundMix, TheMixIsClamped) {
  auto mixer = std::make_shared<Mixer>();
  const std::vector<uint8_t> wav = MakeWav(44100, 2, 16, {24576, -24576});  // 0.75, -0.75
  IStaticSound* sound = Selene::impl::CreateStaticSound(mixer, wav.data(), wav.size());
  ASSERT_NE(sound, nullptr);
  sound->Play(0, true);
  sound->Play(1, true);
  const std::vector<float> out = Render(*mixer, 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(out[2 * i], 1.0f);
    EXPECT_EQ(out[2 * i + 1], -1.0f);
  }
  sound->Release();
}

TEST(StaticSoundMix, AnEmptySoundEndsAtOnce) {
  auto mixer = std::make_shared<Mixer>();
  const std::vector<uint8_t> wav = MakeWav(44100, 2, 16, {});
  IStaticSound* sound = Selene::impl::CreateStaticSound(mixer, wav.data(), wav.size());
  ASSERT_NE(sound, nullptr);
  sound->Play(0, true);
  const std::vector<float> out = Render(*mixer, 16);
  EXPECT_FALSE(sound->IsPlay(0));
  for (float s : out) EXPECT_EQ(s, 0.0f);
  sound->Release();
}

// The same sound on a rendered mixer and on one that is only advanced:
// after every step each layer plays, or is paused, in both or in neither.
// Layers end at exact frames, so a layer moved on by a frame too few or too
// many shows.
TEST(StaticSoundSilent, LayersMoveOnAsRenderingMovesThem) {
  std::shared_ptr<Mixer> mixers[2] = {std::make_shared<Mixer>(), std::make_shared<Mixer>()};
  IStaticSound* sounds[2] = {};
  const std::vector<uint8_t> wav = MakeWav(44100, 1, 16, std::vector<int>(kFrames, 1000));
  for (int i = 0; i < 2; ++i) {
    sounds[i] = Selene::impl::CreateStaticSound(mixers[i], wav.data(), wav.size());
    ASSERT_NE(sounds[i], nullptr);
  }
  enum Action { kNone, kPlay, kPlayLoop, kPause, kStop };
  const struct {
    Action action;
    int layer;
    int frames;
  } steps[] = {
      {kPlay, 0, 99},     {kNone, 0, 1},     {kPlayLoop, 1, 250},  {kPlay, 2, 60},
      {kPlayLoop, 2, 39}, {kPlay, 2, 1},     {kPlay, 2, 0},        {kNone, 0, 1},
      {kPause, 1, 1000},  {kPlay, 3, 37},    {kStop, 3, 5},        {kPlay, 3, 100},
      {kPlayLoop, 1, 33}, {kPlay, 4, 44100}, {kPlay, 5, 1},        {kPlayLoop, 5, 1},
      {kPlay, 5, 98},     {kNone, 0, 1},     {kPlayLoop, 6, 4096}, {kStop, -1, 10},
  };
  std::vector<float> out;
  int n = 0;
  for (const auto& step : steps) {
    for (IStaticSound* sound : sounds) {
      switch (step.action) {
        case kPlay: sound->Play(step.layer, false); break;
        case kPlayLoop: sound->Play(step.layer, true); break;
        case kPause: sound->Pause(step.layer); break;
        case kStop: sound->Stop(step.layer); break;
        case kNone: break;
      }
    }
    out.resize(2 * static_cast<size_t>(step.frames));
    mixers[0]->Render(out.data(), step.frames);
    mixers[1]->Advance(step.frames);
    for (int layer = 0; layer < 8; ++layer) {
      EXPECT_EQ(sounds[1]->IsPlay(layer), sounds[0]->IsPlay(layer))
          << "step " << n << " layer " << layer;
      EXPECT_EQ(sounds[1]->IsPause(layer), sounds[0]->IsPause(layer))
          << "step " << n << " layer " << layer;
    }
    ++n;
  }
  for (IStaticSound* sound : sounds) sound->Release();
}

}  // namespace
