/*
 * Runs the pause screen over a stage. The constructor pauses the first playing music slot and
 * remembers it. Update reads the live input: Escape or the pause button starts the READY
 * countdown, and a decide becomes a request that NextScene carries out by popping this screen, or
 * this screen and the stage. Once resumeFrame is set, Update only counts down to SCENE_END and
 * Render shows READY instead of the menu, and ResumeMusic restarts the stage's track where the
 * stage's frame count puts it.
 */
#include "screens/scene_pause.h"

#include <cmath>
#include <memory>
#include <vector>

#include "actors/actor_list.h"
#include "actors/bullet.h"
#include "core/buttons.h"
#include "core/game.h"
#include "core/input.h"
#include "core/menu_input.h"
#include "core/scene_factory.h"
#include "core/scene_list.h"
#include "core/shift_jis.h"
#include "core/sound_ids.h"
#include "core/sprite_text.h"
#include "core/window_scale.h"
#include "stage/scene_stage.h"
#include "stage/stage_music.h"

namespace {

constexpr int32_t kItemResume = 0;
constexpr int32_t kItemTitle = 1;
constexpr int32_t kItemQuit = 2;

// "READY" shows this many frames before the stage runs again; it blinks
// during the first kReadyBlinkFrames of them.
constexpr int32_t kReadyFrames = 96;
constexpr int32_t kReadyBlinkFrames = 50;

constexpr int32_t kPriorityScreen = 20;  // over the stage and its side panel
constexpr float kMenuX = 108.0f;
constexpr float kItemX = 132.0f;
constexpr float kPickDistance = 10.0f;  // field pixels from a click to an enemy

Selene::ColorF White(float alpha) { return Selene::ColorF{1.0f, 1.0f, 1.0f, alpha}; }

SceneActorsTest1* StageBelow() {
  // Null when the game scene is not a SceneActorsTest1. The click pick and the music restart then
  // do nothing.
  return dynamic_cast<SceneActorsTest1*>(Game::Instance().sceneList->FindGameScene().get());
}

// The player's own MILD setting back, turned on again when an EX game put it
// aside.
void RestoreMild(Game& game) {
  game.settings.mild = game.savedMild;
  game.RestoreMild();
}

}  // namespace

ScenePauseMenu::ScenePauseMenu() : Scene(SCENE_PAUSEMENU) {
  menu = std::make_shared<Menu>(std::vector<MenuItem>{
      {kItemResume, ToShiftJis("げーむつづける")},
      {kItemTitle, ToShiftJis("たいとるもどる")},
      {kItemQuit, ToShiftJis("げーむ　おわる")},
  });
  menu->active = true;
  Game& game = Game::Instance();
  for (int32_t i = 0; i < kMusicSlots; ++i) {
    Selene::IStreamSound* music = game.bgms[i];
    if (music != nullptr && music->IsPlay()) {
      music->Pause();
      // ResumeMusic uses this index to decide whether any music restarts and to spare this slot
      // from being stopped.
      pausedBgm = i;
      break;
    }
  }
}

void ScenePauseMenu::Update() {
  core->GetInputManager()->Update();
  if (resumeFrame != -1) {
    // While READY shows, neither the menu nor the mouse is read. After 96 frames NextScene handles
    // the request.
    if (frame - resumeFrame >= kReadyFrames) request = SCENE_END;
    return;
  }
  Game& game = Game::Instance();
  Input& input = *game.liveInput;
  // A decision acts on the item under the cursor before this frame's move.
  const int32_t decided = menu->items[static_cast<size_t>(menu->cursor)].id;

  if (keyboard != nullptr) {
    // Reads every buffered key this frame, stopping at 0. Any Escape among them starts the resume.
    for (int32_t key = keyboard->GetKeyBuffer(); key != 0; key = keyboard->GetKeyBuffer()) {
      if (key == Selene::KEY_ESCAPE) BeginResume();
    }
  }
  // Starting the resume does not end this frame's reading: the cursor step and a decide below
  // still run.
  if (input.IsPush(kButtonPause)) BeginResume();

  if (StepMenuCursor(*menu, input)) game.PlaySE(SOUND_CURSOR);

  if (input.IsPush(kButtonDecide)) {
    switch (decided) {
      case kItemResume: BeginResume(); break;
      case kItemTitle: request = SCENE_TITLE; break;
      case kItemQuit: request = SCENE_QUIT_APP; break;
      default: break;
    }
    menu->active = false;
  }
  PickWatchedActor();
}

void ScenePauseMenu::BeginResume() {
  resumeFrame = frame;
  menu->active = false;
}

void ScenePauseMenu::PickWatchedActor() const {
  Game& game = Game::Instance();
  if (game.mouse == nullptr || game.mouse->GetClickL() != 1) return;
  SceneActorsTest1* stage = StageBelow();
  if (stage == nullptr) return;
  // Window pixels to field pixels: the window is the 320-pixel picture scaled.
  const float scale = screenWidthF / 320.0f;
  const float x = static_cast<float>(game.mouse->GetPosX()) / scale;
  const float y = static_cast<float>(game.mouse->GetPosY()) / scale;
  // Cleared before the search, so a click away from every enemy leaves no watched actor.
  stage->watchedActor = nullptr;
  for (const std::shared_ptr<Bullet>& enemy : *game.enemyList) {
    // The distances are compared per axis, so the pick area is a 20 by 20 square. Enemies with
    // ANIM_NONE are passed over.
    if (std::abs(enemy->x - x) < kPickDistance && std::abs(enemy->y - y) < kPickDistance &&
        enemy->animType != ANIM_NONE) {
      stage->watchedActor = enemy.get();
      return;
    }
  }
}

void ScenePauseMenu::PostUpdate() { ++frame; }

void ScenePauseMenu::Render() {
  spriteRenderer->FillRect(Selene::RectF{0.0f, 0.0f, 320.0f, 240.0f}, kPriorityScreen,
                           Selene::ColorF{0.2f, 0.02f, 0.05f, 0.8f}, Selene::AB_BLEND);
  if (resumeFrame != -1) {
    RenderReady();
  } else {
    RenderMenu();
  }
}

void ScenePauseMenu::RenderReady() const {
  SpriteText& text = *Game::Instance().spriteText;
  const int32_t savedPriority = text.priority;
  text.priority = kPriorityScreen;
  float alpha = 1.0f;
  // During the first 50 frames alpha flips between 0 and 1 every 3 frames. The next line dims it
  // to 0.75 on every other pair of frames. Both phases follow `frame`, not the time since
  // resuming.
  if (frame - resumeFrame < kReadyBlinkFrames) alpha = static_cast<float>((frame / 3) % 2);
  alpha *= 1.0f - 0.25f * static_cast<float>((frame / 2) % 2);
  text.Render("READY", 145.0f, 108.0f, White(alpha));
  text.priority = savedPriority;
}

void ScenePauseMenu::RenderMenu() const {
  SpriteText& text = *Game::Instance().spriteText;
  const int32_t savedPriority = text.priority;
  text.priority = kPriorityScreen;
  const int32_t h = text.height;
  const int32_t count = static_cast<int32_t>(menu->items.size());
  // Centres the items on y 120. With h 8 and three items, top is 120 - 27 = 93 and the rows sit at
  // 93, 109 and 125. Integer division rounds the offset down.
  const int32_t top = 120 - count * (h + 10) / 2;
  const int32_t cursor = menu->cursor;

  const float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(frame) / 5.0f);
  // The bar is h + 6 high and centred on the cursor's row: with h 8 and the cursor on the first
  // item it spans y 90 to 104. Its green and blue pulse from 0 to 1, so it swings between red and
  // white.
  spriteRenderer->FillRect(
      Selene::RectF{kMenuX, static_cast<float>(top + cursor * (h + 8) + h / 2 - (h + 6) / 2),
                    104.0f, static_cast<float>(h + 6)},
      kPriorityScreen, Selene::ColorF{1.0f, pulse, pulse, 0.75f}, Selene::AB_BLEND);

  text.size = 2.0f;
  text.Render("PAUSE.", kMenuX, static_cast<float>(top - 2 * h - 14), White(1.0f));
  text.size = 1.0f;

  for (int32_t i = 0; i < count; ++i) {
    const MenuItem& item = menu->items[static_cast<size_t>(i)];
    const float alpha = item.enabled ? 1.0f : 0.5f;
    const Selene::ColorF color =
        i == cursor ? Selene::ColorF{1.0f, 0.0f, 0.0f, alpha} : White(alpha);
    text.RenderP(item.text, kItemX, static_cast<float>(top + i * (h + 8)), color);
  }
  text.priority = savedPriority;
}

void ScenePauseMenu::NextScene() {
  const Scenes r = request;
  if (r == SCENE_NONAME) return;
  request = SCENE_NONAME;
  Game& game = Game::Instance();
  switch (r) {
    case SCENE_END:
      ResumeMusic();
      // This screen is destroyed by the pop: nothing of it is touched afterwards.
      game.sceneList->Pop();
      return;
    case SCENE_TITLE:
      // Actors are cleared and MILD restored before the pops, through `game` only. The two pops
      // remove this screen and the stage below it.
      ClearActors(game);
      RestoreMild(game);
      game.sceneList->Pop();
      game.sceneList->Pop();
      PushNewScene(*game.sceneList, SCENE_TITLE);
      return;
    case SCENE_QUIT_APP:
      // With the stage the only scene below, the stack is left empty and the
      // program ends.
      ClearActors(game);
      RestoreMild(game);
      game.sceneList->Pop();
      game.sceneList->Pop();
      return;
    default: return;
  }
}

void ScenePauseMenu::ResumeMusic() const {
  Game& game = Game::Instance();
  for (int32_t i = 0; i < kMusicSlots; ++i) {
    // Every other slot is stopped even when no music was paused.
    if (i != pausedBgm && game.bgms[i] != nullptr) game.bgms[i]->Stop();
  }
  if (pausedBgm == -1) return;
  const SceneActorsTest1* stage = StageBelow();
  if (stage == nullptr) return;
  StageTrack track = StageTrackOf(stage->stageId, stage->frame);
  Selene::IStreamSound* music = game.GetBGM(track.stream);
  if (music == nullptr) return;
  // Counts stage frames at 60 per second: stage frame 3660 with bgmStartFrame 60 gives 60 seconds,
  // which StageTrackPosition turns into the first block's start time.
  const double seconds = static_cast<double>(stage->frame - game.bgmStartFrame) / 60.0;
  track.blocks[0].StartTime = static_cast<float>(StageTrackPosition(track, seconds));
  music->Play(track.blocks, 2);
}
