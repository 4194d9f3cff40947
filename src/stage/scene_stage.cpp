// The stage scene's object, its start and its drawing.
#include "stage/scene_stage.h"

#include <lua.hpp>

#include <algorithm>

#include "actors/actor_list.h"
#include "actors/actor_passes.h"
#include "actors/actor_pool.h"
#include "actors/let_go.h"
#include "actors/player.h"
#include "core/achievement.h"
#include "core/game.h"
#include "core/replay.h"
#include "core/replay_input.h"
#include "platform/random.h"
#include "script/bind/call.h"
#include "script/script.h"
#include "stage/map_background.h"
#include "stage/map_load.h"
#include "stage/side_panel.h"

namespace {

constexpr int32_t kPanelPriority = 17;
constexpr int32_t kOptionCount = 4;
constexpr int32_t kDrawnUntil = 300;  // clear timer value from which nothing is drawn

// The chip sheet of a stage and where its scroll starts; null keeps slot 7.
struct StageLook {
  const char* chips;
  float scrollX;
};

StageLook LookOf(int32_t stage) {
  switch (stage) {
    case 0:
    case 3: return {"mapchip.png", 0.0f};
    case 1:
    case 4: return {"mapchip2.png", 0.0f};
    case 2:
    case 5: return {"mapchip3.png", 512.0f};
    case 6: return {"mapchipEx.png", 256.0f};
    default: return {nullptr, 0.0f};
  }
}

// The player's area and the game's rank at the start of a stage; the
// tutorial keeps both.
void SetAreaAndRank(Game& game, int32_t stage) {
  struct Area {
    int32_t stage, area, rank;
  };
  constexpr Area kAreas[] = {{0, 0, 0}, {1, 3, 0},  {2, 5, 0}, {3, 7, 1},
                             {4, 9, 1}, {5, 11, 1}, {6, 17, 0}};
  for (const Area& a : kAreas) {
    if (a.stage != stage) continue;
    game.player->resultstate = a.area;
    game.rank = a.rank;
  }
}

// The scripts' per-stage globals, zero at every start.
void ResetStageGlobals() {
  lua_State* L = script::Script::Instance().state();
  if (L == nullptr) return;
  for (const char* name :
       {"ratiofxs", "ratiofxs2", "iciclecnt", "flashfxs", "s2bitcnt", "kolven_appear"}) {
    lua_pushinteger(L, 0);
    try {
      script::bind::SetGlobal(L, name);
    } catch (const script::Error&) {
      // Reported by the script host; the stage starts all the same.
    }
  }
}

void SpawnPanelEffect(ActorList& effects, BulletType type, AnimationType anim, float x, float y) {
  if (std::shared_ptr<Bullet> a = SpawnBullet(effects, type, anim, x, y, 0.0f, 0.0f)) {
    a->priority = kPanelPriority;
  }
}

}  // namespace

SceneActorsTest1::SceneActorsTest1(int32_t stage, bool replay, bool demo, const char* replayFile,
                                   const StageStartRecord* record)
    : Scene(SCENE_ACTORSTEST1), isReplay(replay), isDemoMode(demo), stageId(stage) {
  if (isReplay && replayFile != nullptr) replayFileName = replayFile;
  if (record != nullptr) {
    startRecord = *record;
  } else if (Game::Instance().player != nullptr) {
    startRecord.playerVariant = Game::Instance().player->playerVariant;
  }
  SetStageView(this);
  StartStage(record != nullptr);
}

SceneActorsTest1::~SceneActorsTest1() {
  // No script reaches the scene or its snow from here on.
  lifespan.End();
  if (snowEffect != nullptr) LetGo(Game::Instance(), *snowEffect);
  if (CurrentStageView() == this) SetStageView(nullptr);
}

void SceneActorsTest1::StartStage(bool fromRecord) {
  Game& game = Game::Instance();
  // Seeded again once the actors are cleared: the cleared actors' scripts
  // run to their end and may draw.
  platform::SeedRandom(startRecord.seed);
  ClearActors(game);
  platform::SeedRandom(startRecord.seed);

  sceneScrollAngle = sceneScrollSpeed = sceneScrollX = sceneScrollY = 0.0f;
  frame = 0;
  eventDelay = 0;
  ratioDecayCounter = 0;
  ratioLastFrame = 1;

  game.scrollX = game.scrollY = game.scrollSpeed = game.scrollAngle = 0.0f;
  game.bgcolor = Selene::ColorF{0.0f, 0.0f, 0.0f, 1.0f};
  game.ratio = 1;
  game.lastHitSoundFrame = 0;
  game.ratioBoost = 0;
  game.point = startRecord.point;
  game.quake = 0;  // a shake left by the previous stage would carry over

  if (Player* player = game.player.get()) {
    player->Reset();
    player->life = startRecord.life;
    player->bomb = startRecord.bomb;
    player->item = startRecord.item;
    player->sitem = startRecord.sitem;
    player->score = std::min(startRecord.score, kScoreMax);
    player->optionMode = startRecord.optionMode;
    player->extendCount = startRecord.extendCount;
    player->continued = startRecord.continued;
    player->secret = startRecord.secret;
  }

  ActorList& effects = *game.effectList;
  SpawnPanelEffect(effects, BULLET_EFFECT_LIFE, ANIM_EFFECT_LIFE, 0.0f, 65.0f);
  SpawnPanelEffect(effects, BULLET_EFFECT_BOMBGAUGEFRAME, ANIM_BOMBGAUGEFRAME0, 288.0f, 95.0f);
  SpawnPanelEffect(effects, BULLET_EFFECT_BOMBGAUGE, ANIM_BOMBGAUGE, 0.0f, 90.0f);

  if (stageId == 1 || stageId == 4) {
    snowEffect = std::make_shared<BulletEffectSnow>();
    AddActor(effects, snowEffect);
  }
  for (int32_t n = 0; n < kOptionCount; ++n) {
    if (std::shared_ptr<Option> option = CreateOption(*game.optionList, n)) {
      option->ChangeMode(startRecord.optionMode);
    }
  }
  if (isDemoMode) {
    if (stageId == kTutorialStageId) {
      SpawnBullet(effects, BULLET_EFFECT_TUTORIALTEXT, ANIM_NONE, 0.0f, 0.0f, 0.0f, 0.0f);
    } else {
      SpawnBullet(effects, BULLET_EFFECT_DEMOTEXT, ANIM_EFFECT_DEMOTEXT, 0.0f, 0.0f, 0.0f, 0.0f);
    }
  }

  const int32_t slot = stageId == kTutorialStageId ? 0 : stageId;
  const int32_t eventSet = stageId >= 3 && stageId <= 5 ? stageId - 3 : stageId;
  if (game.stageEvents != nullptr && game.packReader != nullptr) {
    game.stageEvents->Load(*game.packReader, eventSet);
  }
  LoadMap(game, eventSet);
  const StageLook look = LookOf(stageId);
  if (look.chips != nullptr) {
    game.LoadTexture(look.chips, kTextureMapChips);
    sceneScrollX = game.scrollX = look.scrollX;
  }

  Replay& replay = *game.replayData;
  if (isReplay) {
    // Whoever started the replay loaded the file already; a file that cannot
    // be read again leaves the replay in memory, which holds the same run.
    replay.Load(replayFileName);
    game.replaying = 1;
    game.input = game.replayInput;
  } else if (!fromRecord) {
    // Every run's first stage starts a new replay, the extra stage's too:
    // slots of an earlier run must not pass into this one's file.
    replay.Reset();
  }
  // Only once the replay flag is set: a replay's first stage starts while
  // the title's "not replaying" still holds.
  if (stageId == 3) UnlockAcv(Acv{2});

  replay.stage = slot;
  replay.frameIndex = 0;
  if (!isReplay) replay.stageStarts[slot] = startRecord;

  if (game.player != nullptr) SetAreaAndRank(game, stageId);
  ResetStageGlobals();

  skipEvents = clearArmed = endStageRequested = false;
  stageClearTimer = 0;
  secretCount = 0;
  face.Hide();
  watchedActor = nullptr;

  for (Selene::IStreamSound* music : game.bgms) {
    if (music != nullptr) music->Stop();
  }
}

void SceneActorsTest1::Render() {
  if (stageClearTimer >= kDrawnUntil) return;
  Game& game = Game::Instance();
  DrawBackground(game, stageId, MapView{sceneScrollX, sceneScrollY, frame}, *spriteRenderer);

  DrawActorList(*game.bombList);
  DrawActorList(*game.shotList);
  DrawActorList(*game.enemyList);
  DrawActorList(*game.effectList);
  DrawActorList(*game.itemList);
  if (game.player != nullptr && !game.player->isdead) game.player->Render();
  DrawActorList(*game.optionList);
  if (game.settings.effect != 0) DrawActorListEffect(*game.enemyBulletList);
  DrawActorList(*game.enemyBulletList);
  DrawSidePanel(SidePanelView{stageId, frame, &face, isReplay, isDemoMode}, game, *spriteRenderer);
}

StageStartRecord MakeStageStartRecord(const Game& game) {
  StageStartRecord r;
  r.seed = 0;
  r.point = game.point;
  if (const Player* p = game.player.get()) {
    r.score = p->score;
    r.life = p->life;
    r.item = p->item;
    r.bomb = p->bomb;
    r.sitem = p->sitem;
    r.optionMode = p->optionMode;
    r.extendCount = p->extendCount;
    r.continued = p->continued;
    r.secret = p->secret;
  }
  r.playerVariant = 0;
  return r;
}
