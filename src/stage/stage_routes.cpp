// Where a stage goes: the clear check and the requests a stage frame stores,
// carried out at the end of the frame.
#include <algorithm>
#include <iterator>

#include "actors/actor_list.h"
#include "actors/player.h"
#include "core/achievement.h"
#include "core/game.h"
#include "core/replay.h"
#include "core/scene_factory.h"
#include "core/scene_list.h"
#include "stage/scene_stage.h"

namespace {

constexpr int32_t kResultFrame = 299;
constexpr int32_t kRouteFrame = 300;
constexpr int32_t kSecondLoopSecrets = 18;
constexpr int32_t kSecondLoopMisses = 3;
constexpr int32_t kSoundLaserNoise = 10;
constexpr int32_t kSoundLaserNoise2 = 11;

bool FieldEmpty(const Game& game) {
  return game.enemyList->empty() && game.enemyBulletList->empty();
}

// The third stage leads to the second loop for a run without MILD, without a
// continue, with 18 secrets and at most 3 misses in the first loop.
bool EntersSecondLoop(const Game& game) {
  const Player& player = *game.player;
  const int32_t misses = game.stageMisses[0] + game.stageMisses[1] + game.stageMisses[2];
  return game.settings.mild == 0 && player.secret >= kSecondLoopSecrets && player.continued == 0 &&
         misses <= kSecondLoopMisses;
}

}  // namespace

void SceneActorsTest1::CheckStageClear() {
  Game& game = Game::Instance();
  const bool empty = FieldEmpty(game);
  if (!clearArmed) {
    const bool eventsUsedUp =
        game.stageEvents == nullptr || game.stageEvents->CurrentEvent() == nullptr;
    if (eventsUsedUp && empty) {
      clearArmed = true;
      stageClearTimer = 0;
    }
    return;
  }
  if (!empty) {
    clearArmed = false;
    stageClearTimer = 0;
    return;
  }
  ++stageClearTimer;
  if (stageClearTimer == kResultFrame) request = SCENE_RESULT;
  if (stageClearTimer != kRouteFrame) return;
  switch (stageId) {
    case 0:
    case 1:
    case 3:
    case 4: request = SCENE_ACTORSTEST1; break;
    case 2: request = EntersSecondLoop(game) ? SCENE_ACTORSTEST1 : SCENE_FIN; break;
    default: request = SCENE_FIN; break;
  }
  ClearActorList(*game.effectList);
  ClearActorList(*game.shotList);
}

void SceneActorsTest1::NextScene() {
  const Scenes r = request;
  if (r == SCENE_NONAME) return;
  Game& game = Game::Instance();
  if (r == SCENE_TITLE || (r >= SCENE_PAUSEMENU && r <= SCENE_GAMEOVER)) {
    for (int32_t id : {kSoundLaserNoise, kSoundLaserNoise2}) {
      if (Selene::IStaticSound* sound = game.GetSound(id)) sound->Stop(-1);
    }
  }
  request = SCENE_NONAME;
  switch (r) {
    case SCENE_ACTORSTEST1: StartNextStage(); return;
    case SCENE_TITLE: ReturnToTitle(); return;
    case SCENE_PAUSEMENU:
    case SCENE_RESULT:
    case SCENE_CONTINUE:
      // Screens pushed over the stage; a request for one the program does
      // not make yet is dropped.
      if (std::shared_ptr<Scene> screen = MakeScene(r)) game.sceneList->Push(std::move(screen));
      return;
    case SCENE_FIN:
    case SCENE_GAMEOVER:
      // The end of a run: until the result recording, the epilogue, the
      // closing and the game-over screens exist, the run returns to the title.
      ReturnToTitle();
      return;
    default: return;
  }
}

void SceneActorsTest1::StartNextStage() {
  Game& game = Game::Instance();
  const int32_t next = stageId + 1;
  std::shared_ptr<Scene> scene;
  if (isReplay) {
    const StageStartRecord record =
        game.replayData->stageStarts[next < kReplayStageSlots ? next : 0];
    scene = std::make_shared<SceneActorsTest1>(next, isReplay, isDemoMode, replayFileName.c_str(),
                                               &record);
  } else {
    const StageStartRecord record = MakeStageStartRecord(game);
    scene = std::make_shared<SceneActorsTest1>(next, false, false, "", &record);
  }
  const bool live = !isReplay;
  // This scene is destroyed by the pop: nothing of it is touched afterwards.
  game.sceneList->Pop();
  game.sceneList->Push(std::move(scene));
  if (live && next == 1) UnlockAcv(Acv{0});
  if (live && next == 2) UnlockAcv(Acv{1});
}

void SceneActorsTest1::ReturnToTitle() {
  Game& game = Game::Instance();
  if (game.achievements != nullptr) game.achievements->Save();
  ClearActors(game);
  game.ClearStageCounters();
  std::fill(std::begin(game.stageBombed), std::end(game.stageBombed), false);
  std::fill(std::begin(game.stageAttacked), std::end(game.stageAttacked), false);
  game.sceneList->Pop();
  if (std::shared_ptr<Scene> title = MakeScene(SCENE_TITLE)) game.sceneList->Push(std::move(title));
  game.input = game.liveInput;
  game.replaying = 0;
}
