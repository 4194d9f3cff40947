/*
 * Start brings the game up in process, runs the drifter scripts in its Lua state and registers
 * their bullet setting. ActorRunScene then spawns one wave every kWaveInterval frames for kWaves
 * waves. Each frame it updates, post-updates and draws the actor lists in the stage's orders, and
 * tallies RunStats at the end of the post-update. It pops itself once the waves are over and
 * nothing is alive. LuaInteger reads the sample pack's named constants from that same state, so
 * Start must succeed before any wave spawns. StateHash folds the random generator and every actor
 * into one value so that runs can be compared frame by frame.
 */
#include "actors_scene.h"

#include "game_start.h"

#include <lua.hpp>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "actors/actor_passes.h"
#include "actors/actor_pool.h"
#include "core/fnv1a.h"
#include "core/game.h"
#include "core/scene_list.h"
#include "game_start.h"
#include "platform/random.h"
#include "script/script.h"

namespace actors_scene {
namespace {

// Start registers the CaptureDrifter setting under this type and SpawnWave spawns drifters with
// it, so both must use the same value.
constexpr int32_t kDrifterType = 200;

// Drifters wander for 30 frames, then chain to their rush.
constexpr const char* kScripts = R"(
  drifterRushes = 0
  CaptureDrifter = {
    update = function(b)
      for i = 1, 30 do
        b.angle = b.angle + random(7) - 4
        b.drawAngle = b.drawAngle + 12
        if coyield(0) then return 1 end
      end
      b.nextupdate = "CaptureDrifter.rush"
      return 1
    end,
    rush = function(b)
      drifterRushes = drifterRushes + 1
      b:SpeedChange(3.5, 20)
      while not coyield(0) do b.drawAngle = b.drawAngle + 12 end
      return 1
    end,
  }
)";

// Looks the name up in the Lua state on every call; a global that is not a number gives 0.
int32_t Const(const char* name) { return static_cast<int32_t>(LuaInteger(name)); }

// The lists in the stage's update and removal order.
std::array<ActorList*, 5> Lists() {
  Game& g = Game::Instance();
  // Update and RemoveDeadActors go through the lists in this order, shots first. PostUpdate uses
  // its own order, and the option and bomb lists are left out here.
  return {g.shotList, g.enemyBulletList, g.enemyList, g.itemList, g.effectList};
}

}  // namespace

ActorRunScene::ActorRunScene(RunStats* stats, int32_t captureFrame)
    : Scene(SCENE_TEST), stats_(stats), captureFrame_(captureFrame) {}

// The stage's passes over the lists, without collisions. Shots leave their
// trail here, as their own update and drawing will.
void ActorRunScene::Update() {
  Game& g = Game::Instance();
  // Wave w spawns at frame 10·w, so waves land on frames 0, 10, …, 110, and the bound 12 × 10 =
  // 120 stops them.
  if (frame < kWaves * kWaveInterval && frame % kWaveInterval == 0) {
    SpawnWave(frame / kWaveInterval);
  }
  // Trails move before the list pass; shots already dead keep their trail unchanged.
  for (auto& a : *g.shotList) {
    if (!a->isdead) a->UpdateTrail();
  }
  for (ActorList* l : Lists()) UpdateActorList(*l);
}

void ActorRunScene::PostUpdate() {
  Game& g = Game::Instance();
  // Enemies are post-updated first, as in the stage.
  for (ActorList* l : {g.enemyList, g.shotList, g.enemyBulletList, g.itemList, g.effectList}) {
    PostUpdateActorList(*l);
  }
  // Counts the actors still standing before dead ones are removed, over the five lists of Lists()
  // only.
  int32_t alive = 0;
  for (ActorList* l : Lists()) {
    for (const auto& a : *l) {
      if (!a->isdead) {
        ++alive;
        // frame counts from 0 while captureFrame counts from 1, hence frame + 1; a captureFrame of
        // 0 never matches.
        if (frame + 1 == captureFrame_ && a->animFrame > 0) ++stats_->animatedAtCapture;
      } else if ((a->type & kTypeEffect) != 0 &&
                 a->animFrame >= a->animInfo.frames * a->animInfo.interval) {
        // An effect counts once it has died with its animation run out: with 8 frames at interval
        // 3, that is once animFrame reaches 24.
        ++stats_->effectsEndedByAnimation;
      }
    }
  }
  // Removal comes after the tallies, so each dead effect is seen in exactly one frame before it
  // leaves its list.
  for (ActorList* l : Lists()) RemoveDeadActors(*l);
  stats_->peak = std::max(stats_->peak, alive);
  ++frame;
  stats_->frames = frame;
  // done_ needs frame above 120, so the scene runs at least 121 frames even when everything dies
  // earlier.
  done_ = frame > kWaves * kWaveInterval && alive == 0;
  // frame has already been incremented, so the first call receives 1, the engine's own numbering.
  if (onFrameEnd) onFrameEnd(frame);
}

void ActorRunScene::Render() {
  Game& g = Game::Instance();
  // Enemy bullets pass twice: their effect drawing before every other list, and their sprites
  // after all others.
  DrawActorListEffect(*g.enemyBulletList);
  DrawActorList(*g.effectList);
  DrawActorList(*g.itemList);
  DrawActorList(*g.enemyList);
  for (auto& a : *g.shotList) {
    // Each shot's trail is drawn just before the shots themselves.
    if (!a->isdead) a->RenderTrail();
  }
  DrawActorList(*g.shotList);
  DrawActorList(*g.enemyBulletList);
}

void ActorRunScene::NextScene() {
  // Popping happens only here, once done_ is set by the post-update.
  if (done_) Game::Instance().sceneList->Pop();
}

void ActorRunScene::Count(bool spawned) {
  // Only spawns that returned an actor are counted.
  if (spawned) ++stats_->spawned;
}

void ActorRunScene::SpawnWave(int32_t w) {
  Game& g = Game::Instance();
  const int32_t blocks[5] = {576, 640, 704, 768, 832};
  const int32_t shapes[5] = {0, 1, 2, 3, 5};
  // Even waves centre at x 72 and odd ones at x 184; y cycles through 50, 60 and 70 with w % 3.
  const float cx = w % 2 == 0 ? 72.0f : 184.0f;
  const float cy = 50.0f + 10.0f * static_cast<float>(w % 3);
  for (int32_t i = 0; i < 16; ++i) {
    // Sixteen bullets 22.5° apart form a full ring, turned 7° further per wave: wave 2 with i 3
    // gives 67.5 + 14 = 81.5.
    const float a = static_cast<float>(i) * 22.5f + static_cast<float>(w) * 7.0f;
    // For wave 1 with i 2 this gives blocks[1] + shapes[3] = 640 + 3 = 643.
    const int32_t anim = blocks[w % 5] + shapes[(w + i) % 5];
    Count(SpawnBullet(*g.enemyBulletList, Const("BULLET_NONAME"), anim, cx, cy, a,
                      1.1f + 0.15f * static_cast<float>(i % 3)) != nullptr);
  }
  for (int32_t i = 0; i < 4; ++i) {
    // Drifters start at x 98, 118, 138 and 158 on y 120, heading 45°, 135°, 225° and 315°.
    Count(SpawnBullet(*g.enemyList, kDrifterType,
                      i % 2 == 0 ? Const("ANIM_BULLET_MAG") : Const("ANIM_BULLET_CUBE"),
                      128.0f + static_cast<float>(i * 20 - 30), 120.0f,
                      static_cast<float>(90 * i + 45), 0.6f) != nullptr);
  }
  for (int32_t i = 0; i < 6; ++i) {
    // These draws advance the same generator that StateHash records. The ranges are x 0–255, y
    // 20–219 and angle 0–359.
    const float x = static_cast<float>(platform::Random() % 256);
    const float y = static_cast<float>(platform::Random() % 200 + 20);
    const float a = static_cast<float>(platform::Random() % 360);
    Count(SpawnBullet(*g.effectList, Const("BULLET_EFFECT_FLASH2"), Const("ANIM_EFFECT_FLASH2"), x,
                      y, a, 0.8f) != nullptr);
  }
  for (int32_t i = 0; i < 2; ++i) {
    const bool option = i == 0;
    // The first item is an option and the second an extend, at x 40 + 20w and 140 + 20w, starting
    // at y -8 and moving at angle 180.
    Count(SpawnItem(*g.itemList, Const(option ? "BULLET_ITEM_OPTION" : "BULLET_ITEM_EXTEND"),
                    Const(option ? "ANIM_ITEM_OPTION" : "ANIM_ITEM_EXTEND"),
                    static_cast<float>(40 + 20 * w + 100 * i), -8.0f, 180.0f, 1.0f) != nullptr);
  }
  for (int32_t i = 0; i < 2; ++i) {
    // Two shots, at x 120 and 136 on y 230, moving at speed 5.
    Count(SpawnShot(*g.shotList, Const("ANIM_SHOT_TEST"), static_cast<float>(120 + 16 * i), 230.0f,
                    0.0f, 5.0f) != nullptr);
  }
}

// Stops at the first failing step without undoing the earlier ones. The scripts need the started
// game's Lua state, and the setting names the CaptureDrifter table they define.
bool Start(Game& game, const std::string& binDir, uint32_t seed) {
  if (!StartGameInProcess(game, binDir, seed)) return false;
  if (luaL_dostring(script::Script::Instance().state(), kScripts) != 0) return false;
  StoreBulletSetting(kDrifterType, BulletSetting(1, 0, 0, 1, false, "CaptureDrifter"));
  return true;
}

int64_t LuaInteger(const char* name) {
  lua_State* L = script::Script::Instance().state();
  // Push, convert, pop: the stack is left as it was found.
  lua_getglobal(L, name);
  const auto v = static_cast<int64_t>(lua_tointeger(L, -1));
  lua_pop(L, 1);
  return v;
}

// Covers all seven lists, option and bomb included, in a fixed order. Each list's size is hashed
// before its actors, so moving an actor between lists changes the value.
uint64_t StateHash(const Game& game) {
  Fnv1a h;
  h.Add(platform::RandomState());
  h.Add(platform::RandomDrawCount());
  for (const ActorList* l : {game.enemyBulletList, game.enemyList, game.itemList, game.effectList,
                             game.shotList, game.optionList, game.bombList}) {
    h.Add(l->size());
    for (const auto& a : *l) {
      h.Add(a->type);
      h.Add(a->animType);
      for (float f : {a->x, a->y, a->angle, a->drawAngle, a->speed, a->accel, a->scale}) h.Add(f);
      h.Add(a->frame);
      h.Add(a->animFrame);
      h.Add(a->flag);
      for (bool b : {a->isdead, a->tr, a->hit, a->explode, a->filter, a->noosdead}) h.Add(b);
    }
  }
  return h.value();
}

}  // namespace actors_scene
