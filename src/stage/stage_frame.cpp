// The stage scene's frame: Update (input, actors, hits, deaths, clear,
// events) and PostUpdate (post-updates, the dead removed, roofs, scroll,
// face window).
#include <cmath>

#include "actors/actor_list.h"
#include "actors/actor_passes.h"
#include "actors/actor_pool.h"
#include "actors/player.h"
#include "actors/roofs.h"
#include "core/achievement.h"
#include "core/buttons.h"
#include "core/game.h"
#include "core/input.h"
#include "core/replay.h"
#include "stage/map_background.h"
#include "stage/scene_stage.h"

namespace {

// Set by SetStageFrameObserver and called with the scene at the end of every PostUpdate; while it
// is null no call is made.
StageFrameObserver frameObserver = nullptr;

constexpr int32_t kStandstill = 299;  // from this clear timer value the field stands still
constexpr size_t kItemsForAchievement = 128;
constexpr Acv kAcvManyItems{35};

// A demonstration stops at these scene frames (the tutorial's replay is
// longer).
constexpr int32_t kDemoEndFrame = 2700;
constexpr int32_t kTutorialEndFrame = 5639;

// The third stage's lamps: a pair every 300 frames strictly between these.
constexpr int32_t kLampsAfter = 5400;
constexpr int32_t kLampsBefore = 9000;
constexpr int32_t kLampInterval = 300;

}  // namespace

void SceneActorsTest1::Update() {
  Game& game = Game::Instance();
  // From 299 on, input, actor updates and death checks stop; CheckStageClear, the event queues and
  // both counters still run.
  if (stageClearTimer < kStandstill) {
    core->GetInputManager()->Update();
    // Only live play records input; a replay is never recorded again.
    if (!isReplay) game.replayData->RecordFrame(*game.liveInput);
    if (game.liveInput->IsPush(kButtonPause) && !isDemoMode) request = SCENE_PAUSEMENU;
    if (isReplay && isDemoMode) {
      const int32_t end = DemoEndFrame(stageId);
      // An end frame of 0 means no fixed end, so only Cancel stops it: stage 0 stops at frame
      // 2700, stage 2 runs until Cancel.
      if ((end > 0 && frame >= end) || game.liveInput->IsPush(kButtonCancel)) {
        request = SCENE_TITLE;
        ClearActorList(*game.effectList);
        ClearActorList(*game.shotList);
      }
    }
    // The key buffer is drained every frame, so keys typed in a demonstration
    // do not pause the next stage.
    if (keyboard != nullptr) {
      for (int32_t key = keyboard->GetKeyBuffer(); key != 0; key = keyboard->GetKeyBuffer()) {
        if (key == Selene::KEY_ESCAPE && !isDemoMode) request = SCENE_PAUSEMENU;
      }
    }
    if (game.itemList->size() > kItemsForAchievement) UnlockAcv(kAcvManyItems);
    // AdjustRatio runs only while the bomb list is empty; any live bomb sets ratioDecayCounter
    // back to 0.
    if (game.bombList->empty()) {
      AdjustRatio();
    } else {
      ratioDecayCounter = 0;
    }
    ProcessScorePopups();

    // The player and the moving lists update before the hit tests, so hits use this frame's
    // positions; items and effects update after them.
    game.player->Update();
    UpdateActorList(*game.optionList);
    UpdateActorList(*game.shotList);
    UpdateActorList(*game.bombList);
    UpdateActorList(*game.enemyBulletList);
    UpdateActorList(*game.enemyList);
    AnyActorHitsEnemy(*game.shotList);
    AnyActorHitsEnemy(*game.bombList);
    AnyActorHitsEnemyBullet(*game.bombList);
    UpdateActorList(*game.itemList);
    UpdateActorList(*game.effectList);

    // Stage ids 2 and 5 both get lamps, timed by the scene frame.
    if (stageId == 2 || stageId == 5) SpawnLamps();
    CheckPlayerDeath();
  }
  // Clear checking and both event queues run during the standstill too, so events keep firing
  // while the field is frozen.
  CheckStageClear();
  if (game.stageEvents != nullptr) {
    // Both queues see the same scroll snapshot, and position events run first.
    const ScrollPosition scroll = Scroll();
    game.stageEvents->RunPositionEvents(scroll, *this);
    game.stageEvents->RunFrameEvents(scroll, eventDelay, skipEvents, *this);
  }
  // eventDelay grows after the queues have run, so an entry with frame 1 runs on the frame after
  // the entry before it.
  ++eventDelay;
  ++frame;
}

void SceneActorsTest1::SpawnLamps() {
  // Frames 5700, 6000, … 8700 qualify; the strict bounds leave out 5400 and 9000.
  if (frame <= kLampsAfter || frame >= kLampsBefore || frame % kLampInterval != 0) return;
  Game& game = Game::Instance();
  // At 6300, 7200 and 8100 the left lamp is an enemy, at 6900 and 8700 the right one; every other
  // lamp is a plain effect.
  const bool enemyLeft = frame == 6300 || frame == 7200 || frame == 8100;
  const bool enemyRight = frame == 6900 || frame == 8700;
  SpawnBullet(enemyLeft ? *game.enemyList : *game.effectList,
              enemyLeft ? BULLET_ENEMY_LAMP1 : BULLET_EFFECT_LAMP, ANIM_EFFECT_LAMPL, 12.0f, -32.0f,
              0.0f, 0.0f);
  SpawnBullet(enemyRight ? *game.enemyList : *game.effectList,
              enemyRight ? BULLET_ENEMY_LAMP1 : BULLET_EFFECT_LAMP, ANIM_EFFECT_LAMPR, 244.0f,
              -32.0f, 0.0f, 0.0f);
}

void SceneActorsTest1::CheckPlayerDeath() {
  Game& game = Game::Instance();
  Player& player = *game.player;
  const auto endRunWith = [&](Scenes r) {
    request = r;
    ClearActorList(*game.effectList);
    ClearActorList(*game.shotList);
  };
  // A continue answer is handled once: game over if the player is still dead, otherwise play goes
  // on, and the answer is reset either way.
  if (player.continueAnswered != 0) {
    if (player.isdead) endRunWith(SCENE_GAMEOVER);
    player.continueAnswered = 0;
  } else if (player.isdead) {
    if (isDemoMode) {
      // A demonstration plays to the title unwatched: its end never waits on
      // the game-over screen's button.
      endRunWith(SCENE_TITLE);
    } else if (isReplay || game.continueCredits == 0) {
      endRunWith(SCENE_GAMEOVER);
    } else {
      request = SCENE_CONTINUE;
      --game.continueCredits;
    }
  }
}

void SceneActorsTest1::PostUpdate() {
  Game& game = Game::Instance();
  // Enemies post-update before the player, whereas in Update the player goes first.
  PostUpdateActorList(*game.enemyList);
  game.player->PostUpdate();
  PostUpdateActorList(*game.optionList);
  PostUpdateActorList(*game.shotList);
  PostUpdateActorList(*game.bombList);
  PostUpdateActorList(*game.enemyBulletList);
  PostUpdateActorList(*game.itemList);
  PostUpdateActorList(*game.effectList);

  RemoveDeadActors(*game.shotList);
  RemoveDeadActors(*game.bombList);
  RemoveDeadActors(*game.optionList);
  RemoveDeadActors(*game.enemyBulletList);
  RemoveDeadActors(*game.enemyList);
  RemoveDeadActors(*game.itemList);
  RemoveDeadActors(*game.effectList);
  RemoveDeadRoofs(game);

  sceneScrollSpeed = game.scrollSpeed;
  sceneScrollAngle = game.scrollAngle;
  sceneScrollX = game.scrollX;
  sceneScrollY = game.scrollY;
  // Degrees become radians with 3.1416 for pi; x moves by sin and y by cos, so angle 90 at speed 2
  // adds about 2 to x and about 0 to y.
  const float a = static_cast<float>(static_cast<double>(sceneScrollAngle) * 3.1416 / 180.0);
  sceneScrollX =
      static_cast<float>(sceneScrollX + std::sin(static_cast<double>(a)) * sceneScrollSpeed);
  sceneScrollY =
      static_cast<float>(sceneScrollY + std::cos(static_cast<double>(a)) * sceneScrollSpeed);
  // The moved position is written back to the game, so the next PostUpdate moves on from it.
  game.scrollX = sceneScrollX;
  game.scrollY = sceneScrollY;

  face.Step();
  if (watchedActor != nullptr && watchedActor->isdead) watchedActor = nullptr;
  // The end-stage request empties enemies and enemy bullets after this frame's removals and is
  // then reset, so it acts once.
  if (endStageRequested) {
    ClearActorList(*game.enemyBulletList);
    ClearActorList(*game.enemyList);
    endStageRequested = false;
  }
  if (frameObserver != nullptr) frameObserver(*this);
}

int32_t DemoEndFrame(int32_t stage) {
  // The tutorial ends at 5639 and stages 0 and 1 at 2700; any other stage gets 0, meaning no fixed
  // end.
  return stage == kTutorialStageId  ? kTutorialEndFrame
         : stage == 0 || stage == 1 ? kDemoEndFrame
                                    : 0;
}

void SetStageFrameObserver(StageFrameObserver observer) { frameObserver = observer; }
