// Where a stage goes: the clear check and the requests a stage frame stores,
// carried out at the end of the frame.
#include <lua.hpp>

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "actors/actor_list.h"
#include "actors/player.h"
#include "actors/record_result.h"
#include "core/achievement.h"
#include "core/game.h"
#include "core/replay.h"
#include "core/scene_factory.h"
#include "core/scene_list.h"
#include "core/sound_ids.h"
#include "script/bind/call.h"
#include "script/bind/number.h"
#include "script/script.h"
#include "stage/scene_stage.h"

namespace {

constexpr int32_t kResultFrame = 299;
constexpr int32_t kRouteFrame = 300;
constexpr int32_t kSecondLoopSecrets = 18;
constexpr int32_t kSecondLoopMisses = 3;
constexpr int32_t kAcvExtraClear = 3;

// The player's areas: the EX stage's, and those an all clear records.
constexpr int32_t kAllArea = 13;
constexpr int32_t kSecondLoopAllArea = 14;
constexpr int32_t kRouteAArea = 15;
constexpr int32_t kSecondLoopRouteAArea = 16;
constexpr int32_t kExtraArea = 17;
constexpr int32_t kExtraClearArea = 18;

StageEndObserver stageEndObserver = nullptr;

void ReportStageEnd(const SceneActorsTest1& scene) {
  if (stageEndObserver != nullptr) stageEndObserver(scene);
}

// The scripts' "kolven_appear" as an integer, converted as the binding
// converts an integer argument; a value that is not a number reads as 0 and
// says so on standard output.
int32_t ReadKolvenAppear() {
  lua_State* L = script::Script::Instance().state();
  if (L == nullptr) return 0;
  try {
    script::bind::PushGlobal(L, "kolven_appear");
  } catch (const script::Error&) {
    lua_pushnil(L);  // reported
  }
  const bool number = lua_isnumber(L, -1) != 0;
  const int32_t value = number ? script::NumberToInt(lua_tonumber(L, -1)) : 0;
  lua_pop(L, 1);
  if (!number) {
    std::printf("kolven_appear is not a number; read as 0\n");
    std::fflush(stdout);
  }
  return value;
}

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
  // A demonstration that runs out of enemies goes back to the title without
  // the result screen, which would wait for a button nobody presses.
  if (stageClearTimer == kResultFrame && !isDemoMode) request = SCENE_RESULT;
  if (stageClearTimer != kRouteFrame) return;
  if (isDemoMode) {
    request = SCENE_TITLE;
    ClearActorList(*game.effectList);
    ClearActorList(*game.shotList);
    return;
  }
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
    for (int32_t id : {SOUND_LSRNOISE, SOUND_LSRNOISE2}) {
      if (Selene::IStaticSound* sound = game.GetSound(id)) sound->Stop(-1);
    }
  }
  request = SCENE_NONAME;
  switch (r) {
    case SCENE_ACTORSTEST1: StartNextStage(); return;
    case SCENE_TITLE:
      ReportStageEnd(*this);
      ReturnToTitle();
      return;
    case SCENE_PAUSEMENU:
    case SCENE_RESULT:
    case SCENE_CONTINUE: PushScreen(r); return;
    case SCENE_FIN: AllClear(); return;
    case SCENE_GAMEOVER:
      if (!isReplay && game.player->continued == 0) RecordPlayerResult(game);
      ReportStageEnd(*this);
      EndRunWith(SCENE_GAMEOVER);
      return;
    default: return;
  }
}

void SceneActorsTest1::AllClear() {
  Game& game = Game::Instance();
  Player& player = *game.player;
  if (isReplay) {
    ReportStageEnd(*this);
    ReturnToTitle();
    return;
  }
  const bool extra = player.resultstate == kExtraArea;
  if (extra) {
    if (player.continued == 0) {
      player.resultstate = kExtraClearArea;
      RecordPlayerResult(game);
      UnlockAcv(Acv{kAcvExtraClear});
    }
    ReportStageEnd(*this);
    EndRunWith(SCENE_FIN);
    return;
  }
  const int32_t route = ReadKolvenAppear();
  if (player.continued == 0) {
    if (game.rank == 1) {
      player.resultstate = route != 0 ? kSecondLoopRouteAArea : kSecondLoopAllArea;
    } else {
      player.resultstate = route != 0 ? kRouteAArea : kAllArea;
    }
    RecordPlayerResult(game);
  }
  game.endingRoute = route;
  ReportStageEnd(*this);
  EndRunWith(SCENE_ENDING);
}

void SceneActorsTest1::PushScreen(Scenes id) { PushNewScene(*Game::Instance().sceneList, id); }

void SceneActorsTest1::EndRunWith(Scenes id) {
  std::shared_ptr<Scene> screen = MakeScene(id);
  if (screen == nullptr) {
    // A program without that screen ends the run on the title, never on a
    // stage that has nothing left to ask for.
    ReturnToTitle();
    return;
  }
  Game::Instance().sceneList->Push(std::move(screen));
}

void SceneActorsTest1::StartNextStage() {
  // Before the next stage's start resets the player and the generator.
  ReportStageEnd(*this);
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
  game.SaveAchievements();
  ClearActors(game);
  game.ClearStageCounters();
  std::fill(std::begin(game.stageBombed), std::end(game.stageBombed), false);
  std::fill(std::begin(game.stageAttacked), std::end(game.stageAttacked), false);
  if (isReplay) {
    // The replay list applied the recorded run's MILD; the player's own
    // setting comes back, or the next settings save would keep the replay's.
    game.settings.mild = game.savedMild;
    game.RestoreMild();
  }
  game.sceneList->Pop();
  PushNewScene(*game.sceneList, SCENE_TITLE);
  game.input = game.liveInput;
  game.replaying = 0;
}

void SetStageEndObserver(StageEndObserver observer) { stageEndObserver = observer; }
