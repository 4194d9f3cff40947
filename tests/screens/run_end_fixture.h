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
#include "recording_sound.h"
#include "screens/screen_factory.h"
#include "scripted_input.h"
#include "stage_scene_fixture.h"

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
    for (fake::RecordingStream& m : music) m.log.clear();  // the stage start stops the music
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

  fake::RecordingStream music[kMusicSlots];
  ScriptedInput* keys = nullptr;  // owned by the game's live input slot
  SceneActorsTest1* stage = nullptr;
};
