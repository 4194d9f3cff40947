// The screens that end a run, tested over a live stage scene: a game in its
// own empty directory (the screens write "config.dat"), music streams and
// the cursor sound that record what is done to them, and a scripted live
// input.
#pragma once

#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "core/buttons.h"
#include "core/scene_factory.h"
#include "core/sound_ids.h"
#include "screens/screen_factory.h"
#include "scripted_input.h"
#include "stage_scene_fixture.h"

// A music stream that logs "volume V", "stop" and "play N" (N blocks, kept).
class RecordingMusic final : public Selene::IStreamSound {
 public:
  int32_t AddRef() override { return 1; }
  int32_t Release() override { return 1; }
  void Play(int32_t loops) override { log.push_back("loop " + std::to_string(loops)); }
  void Play(const Selene::SPlayBlock* b, int32_t count) override {
    blocks.assign(b, b + count);
    log.push_back("play " + std::to_string(count));
  }
  void Stop() override { log.push_back("stop"); }
  void Pause() override {}
  bool IsPlay() override { return false; }
  void SetVolume(float volume) override {
    volumes.push_back(volume);
    log.push_back("volume");
  }

  std::vector<std::string> log;
  std::vector<float> volumes;
  std::vector<Selene::SPlayBlock> blocks;
};

class RunEndTest : public StageSceneTest {
 protected:
  void SetUp() override {
    StageSceneTest::SetUp();
    Game& g = game();
    for (int32_t i = 0; i < kMusicSlots; ++i) g.bgms[i] = &music[i];
    g.sounds[SOUND_CURSOR] =
        g.engineCore->GetSoundManager()->CreateStaticSound("cursor", "", 0, 1, 0);
    delete g.liveInput;
    keys = new ScriptedInput();
    g.liveInput = keys;
    g.input = keys;
    g.player->continued = 0;
    g.savedMild = 0;
    g.exMildBackup = -1;
    stage = &Push(0);
    for (RecordingMusic& m : music) m.log.clear();  // the stage start stops the music
    SetSceneFactory(&MakeScreen);
  }

  void TearDown() override {
    SetSceneFactory(nullptr);
    for (Selene::IStreamSound*& bgm : game().bgms) bgm = nullptr;
    StageSceneTest::TearDown();
  }

  // Pushes `screen` over the stage scene.
  template <class T>
  T& Over(std::shared_ptr<T> screen) {
    game().sceneList->Push(screen);
    return *screen;
  }

  // `count` frames of the top scene with `pushed` pushed on the last one.
  void Frames(int32_t count, std::set<int32_t> pushed = {}) {
    for (int32_t i = 0; i < count; ++i) {
      keys->Clear();
      if (i == count - 1) keys->push = pushed;
      Frame();
    }
    keys->Clear();
  }

  // Whether the stack holds only a title: the screen and the stage are gone.
  bool BackAtTitle() {
    const std::shared_ptr<Scene> top = game().sceneList->Top();
    return game().sceneList->size() == 1 && top != nullptr && top->scene == SCENE_TITLE;
  }

  RecordingMusic music[kMusicSlots];
  ScriptedInput* keys = nullptr;  // owned by the game's live input slot
  SceneActorsTest1* stage = nullptr;
};
