/*
 * Implements the common run ending and the game over built on it. The SceneRunEnd constructor
 * wipes the per-stage records, and Update does its own counting (PostUpdate is empty) while
 * driving the music fade and the button. A subclass's NextScene answers the SCENE_TITLE request
 * through LeaveToTitle. SceneGameOver only adds its drawing and the reset of the continue count.
 */
#include "screens/scene_game_over.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "actors/actor_list.h"
#include "actors/player.h"
#include "core/buttons.h"
#include "core/game.h"
#include "core/input.h"
#include "core/scene_factory.h"
#include "core/scene_list.h"
#include "core/sound_ids.h"
#include "core/sprite_text.h"

namespace {

constexpr int32_t kFadeFrames = 100;   // counters 1..100 turn the music down
constexpr int32_t kButtonFrame = 200;  // the first counter that takes a button
constexpr int32_t kTextPriority = 19;

void SetMusicVolume(Game& game, float volume) {
  for (Selene::IStreamSound* music : game.bgms) {
    if (music != nullptr) music->SetVolume(volume);
  }
}

void StopMusic(Game& game) {
  for (Selene::IStreamSound* music : game.bgms) {
    if (music != nullptr) music->Stop();
  }
}

}  // namespace

SceneRunEnd::SceneRunEnd(Scenes id) : Scene(id) {
  Game& game = Game::Instance();
  game.ClearStageCounters();
  std::fill(std::begin(game.stageBombed), std::end(game.stageBombed), false);
  std::fill(std::begin(game.stageAttacked), std::end(game.stageAttacked), false);
}

void SceneRunEnd::Update() {
  Game& game = Game::Instance();
  // Update owns the counter: c is the old value and the fade below uses the new one, so the
  // volumes for counters 1 to 100 are applied.
  const int32_t c = frame++;
  if (c < kFadeFrames) {
    const float percent = static_cast<float>(game.settings.volumeBGM) / 100.0f;
    // (200 - 2 * frame) * 0.5 equals 100 - frame, scaled by the BGM setting. For example, at
    // volume 80 and counter 50 the music plays at 40, and it reaches 0 at counter 100.
    fadeVolume = static_cast<float>(200 - 2 * frame) * 0.5f * percent;
    SetMusicVolume(game, fadeVolume);
    return;
  }
  // Counters 101 to 199 are silent waiting. From 200 on, the music is stopped every frame and
  // input is read.
  if (frame < kButtonFrame) return;
  StopMusic(game);
  core->GetInputManager()->Update();
  Input& input = *game.liveInput;
  if (input.IsPush(kButtonDecide) || input.IsPush(kButtonCancel)) {
    request = SCENE_TITLE;
    game.PlaySE(SOUND_CURSOR);
  }
}

void SceneRunEnd::LeaveToTitle() {
  Game& game = Game::Instance();
  // The run's last stage goes with its actors, as on the pause screen's
  // way to the title.
  ClearActors(game);
  // This scene is destroyed by the first pop: nothing of it is touched after.
  game.sceneList->Pop();
  game.sceneList->Pop();
  PushNewScene(*game.sceneList, SCENE_TITLE);
  // The player's own MILD from savedMild is put back into the settings before RestoreMild runs.
  game.settings.mild = game.savedMild;
  game.UpdateContinueCredits();
  game.RestoreMild();
}

SceneGameOver::SceneGameOver() : SceneRunEnd(SCENE_GAMEOVER) {}

void SceneGameOver::Render() {
  SpriteText& text = *Game::Instance().spriteText;
  const int32_t savedPriority = text.priority;
  text.priority = kTextPriority;
  const float h = static_cast<float>(text.height);

  // Alpha grows by 1/120 a frame (0.5 at counter 60) and holds at 1 from counter 120.
  const float black = std::min(static_cast<float>(frame) / 120.0f, 1.0f);
  spriteRenderer->FillRect(Selene::RectF{0.0f, 0.0f, 320.0f, 240.0f}, kTextPriority,
                           Selene::ColorF{0.0f, 0.0f, 0.0f, black}, Selene::AB_BLEND);
  text.size = 2.0f;
  text.Render("GAME OVER", 106.0f, 120.0f - h, Selene::ColorF{1.0f, 1.0f, 1.0f, 1.0f});
  text.size = 1.0f;
  if (frame > kButtonFrame) {
    // The grey level toggles between 0.8 and 1.0 every 4 frames.
    const float g = 0.8f + 0.2f * static_cast<float>((frame / 4) % 2);
    text.Render("PRESS BUTTON TO RETURN", 94.0f, 120.0f - h + 24.0f, Selene::ColorF{g, g, g, 1.0f});
  }
  text.priority = savedPriority;
}

void SceneGameOver::NextScene() {
  if (request != SCENE_TITLE) return;
  request = SCENE_NONAME;
  // Cleared first, since LeaveToTitle destroys this scene.
  Game::Instance().player->continued = 0;
  LeaveToTitle();
}
