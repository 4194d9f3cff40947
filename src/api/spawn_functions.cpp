// The scripts' spawning functions: plain actors, aimed bullets, lasers of
// three modes and items into the actor list of a kind, each in its forms
// (with or without an update function named by the script, with or without
// `vars`); and explosions, point items, score texts and the clearing of the
// screen. Each Create-family call records its actor, or nothing, as the one
// `_bullet` hands back; the others leave that record alone. Actor types and
// animations are enumerations: any number or numeric string, truncated.
#include <cmath>
#include <cstdint>
#include <string>

#include "actors/actor_list.h"
#include "actors/actor_pool.h"
#include "actors/erase_all.h"
#include "actors/last_created_bullet.h"
#include "actors/player.h"
#include "actors/scoring.h"
#include "api/actor_enums.h"
#include "api/api.h"
#include "core/game.h"
#include "script/bind/overload.h"

namespace api {

namespace bind = script::bind;

namespace {

constexpr BulletType kTypeNoName = 0;
constexpr BulletType kTypeEffectFlag = 1024;
constexpr AnimationType kAnimSlaserBlue = 710;
constexpr AnimationType kAnimIcicle = 712;
constexpr float kIcicleWidth = 5.0f;
constexpr float kIcicleLength = 28.0f;

// Enemy bullets of the second loop fly faster; actors without an animation
// keep their speed.
constexpr float kSecondLoopSpeedUp = 1.2f;

float SecondLoopSpeed(AnimationType anim, float speed) {
  if (Game::Instance().rank == 0 || anim == ANIM_NONE) return speed;
  return static_cast<float>(static_cast<double>(speed) * static_cast<double>(kSecondLoopSpeedUp));
}

// A nil name reaches here as the empty text: the actor gets no update function.
bool HasName(const char* func) { return func[0] != '\0'; }

void Create(int32_t kind, BulletTypeArg type, AnimationTypeArg anim, float x, float y, float angle,
            float speed) {
  ActorList* list = GetActorList(kind);
  if (list == nullptr) {
    LastCreatedBullet = nullptr;
    return;
  }
  if (kind == LIST_BULLET) speed = SecondLoopSpeed(anim, speed);
  LastCreatedBullet = SpawnBullet(*list, type, anim, x, y, angle, speed).get();
}

void CreateWithVars(int32_t kind, BulletTypeArg type, AnimationTypeArg anim, float x, float y,
                    float angle, float speed, bind::LuaRef args) {
  ActorList* list = GetActorList(kind);
  LastCreatedBullet = list != nullptr
                          ? SpawnBulletWithVars(*list, type, anim, x, y, angle, speed, args).get()
                          : nullptr;
}

void CreateScript(int32_t kind, BulletTypeArg type, AnimationTypeArg anim, const char* func,
                  float x, float y, float angle, float speed) {
  ActorList* list = GetActorList(kind);
  if (list == nullptr) {
    LastCreatedBullet = nullptr;
  } else if (HasName(func)) {
    LastCreatedBullet = SpawnScriptBullet(*list, type, anim, func, x, y, angle, speed).get();
  } else {
    LastCreatedBullet =
        SpawnScriptBulletWithVars(*list, type, anim, nullptr, x, y, angle, speed, {}).get();
  }
}

void CreateScriptWithVars(int32_t kind, BulletTypeArg type, AnimationTypeArg anim, const char* func,
                          float x, float y, float angle, float speed, bind::LuaRef args) {
  ActorList* list = GetActorList(kind);
  if (list == nullptr) {
    LastCreatedBullet = nullptr;
    return;
  }
  const std::string name = func;
  LastCreatedBullet = SpawnScriptBulletWithVars(*list, type, anim, HasName(func) ? &name : nullptr,
                                                x, y, angle, speed, args)
                          .get();
}

// The list of a laser function's kind and the type its lasers take: type 0,
// except for sprite lasers, whose type follows the kind and which only the
// first three kinds have. False when the kind names neither.
template <int32_t kMode>
bool LaserTarget(int32_t kind, ActorList** list, BulletType* type) {
  *type = kTypeNoName;
  if constexpr (kMode == BulletLaser::kLaserSprite) {
    switch (kind) {
      case LIST_ENEMY: *type = BULLET_ENEMY_FLAG; break;
      case LIST_BULLET: *type = kTypeNoName; break;
      case LIST_EFFECT: *type = kTypeEffectFlag; break;
      default: return false;
    }
  }
  *list = GetActorList(kind);
  return *list != nullptr;
}

// Records the new laser and, when there is one, gives it its mode, the
// colour of `colour` (which also becomes its animation) when `colored`, and
// the drawn angle.
void FinishLaser(BulletLaser* laser, int32_t mode, bool colored, AnimationType colour,
                 float angle) {
  LastCreatedBullet = laser;
  if (laser == nullptr) return;
  laser->laserMode = mode;
  if (colored) laser->SetLaserColor(colour);
  laser->drawAngle = angle;
}

// The four forms of CreateLaser (BulletLaser::kLaser1), CreateStaticLaser and
// CreateSpriteLaser; only CreateLaser's first form speeds up.
template <int32_t kMode>
void Laser(int32_t kind, AnimationTypeArg anim, float x, float y, float angle, float speed,
           float width, float length) {
  ActorList* list = nullptr;
  BulletType type = kTypeNoName;
  if (!LaserTarget<kMode>(kind, &list, &type)) {
    LastCreatedBullet = nullptr;
    return;
  }
  if (kMode == BulletLaser::kLaser1 && kind == LIST_BULLET) speed = SecondLoopSpeed(anim, speed);
  FinishLaser(SpawnLaser(*list, type, anim, x, y, angle, speed, width, length).get(), kMode,
              kMode != BulletLaser::kLaserSprite, anim, angle);
}

template <int32_t kMode>
void LaserWithVars(int32_t kind, AnimationTypeArg anim, float x, float y, float angle, float speed,
                   float width, float length, bind::LuaRef args) {
  ActorList* list = nullptr;
  BulletType type = kTypeNoName;
  if (!LaserTarget<kMode>(kind, &list, &type)) {
    LastCreatedBullet = nullptr;
    return;
  }
  FinishLaser(SpawnLaserWithVars(*list, type, anim, x, y, angle, speed, width, length, args).get(),
              kMode, kMode != BulletLaser::kLaserSprite, anim, angle);
}

template <int32_t kMode>
void LaserScript(int32_t kind, AnimationTypeArg anim, const char* func, float x, float y,
                 float angle, float speed, float width, float length) {
  ActorList* list = nullptr;
  BulletType type = kTypeNoName;
  if (!LaserTarget<kMode>(kind, &list, &type)) {
    LastCreatedBullet = nullptr;
    return;
  }
  const std::shared_ptr<BulletLaser> laser =
      HasName(func) ? SpawnScriptLaser(*list, type, anim, func, x, y, angle, speed, width, length)
                    : SpawnScriptLaserWithVars(*list, type, anim, nullptr, x, y, angle, speed,
                                               width, length, {});
  FinishLaser(laser.get(), kMode, kMode != BulletLaser::kLaserSprite, anim, angle);
}

template <int32_t kMode>
void LaserScriptWithVars(int32_t kind, AnimationTypeArg anim, const char* func, float x, float y,
                         float angle, float speed, float width, float length, bind::LuaRef args) {
  ActorList* list = nullptr;
  BulletType type = kTypeNoName;
  if (!LaserTarget<kMode>(kind, &list, &type)) {
    LastCreatedBullet = nullptr;
    return;
  }
  const std::string name = func;
  FinishLaser(SpawnScriptLaserWithVars(*list, type, anim, HasName(func) ? &name : nullptr, x, y,
                                       angle, speed, width, length, args)
                  .get(),
              kMode, kMode != BulletLaser::kLaserSprite, anim, angle);
}

template <int32_t kMode>
void RegisterLaserForms(lua_State* L, const char* name) {
  bind::Function(L, name, &Laser<kMode>);
  bind::Function(L, name, &LaserWithVars<kMode>);
  bind::Function(L, name, &LaserScript<kMode>);
  bind::Function(L, name, &LaserScriptWithVars<kMode>);
}

void CreateIcicle(float x, float y, float angle, float speed) {
  ActorList* list = Game::Instance().enemyBulletList;
  FinishLaser(list != nullptr ? SpawnLaser(*list, kTypeNoName, kAnimIcicle, x, y, angle, speed,
                                           kIcicleWidth, kIcicleLength)
                                    .get()
                              : nullptr,
              BulletLaser::kLaserSprite, false, ANIM_NONE, angle);
}

void CreateBlueLaser(float x, float y, float angle, float speed, float width, float length) {
  ActorList* list = Game::Instance().enemyBulletList;
  FinishLaser(
      list != nullptr
          ? SpawnLaser(*list, kTypeNoName, ANIM_NONE, x, y, angle, speed, width, length).get()
          : nullptr,
      BulletLaser::kLaser1, true, kAnimSlaserBlue, angle);
}

void CreateItem(int32_t kind, BulletTypeArg type, AnimationTypeArg anim, float x, float y,
                float angle, float speed) {
  ActorList* list = GetActorList(kind);
  LastCreatedBullet =
      list != nullptr ? SpawnItem(*list, type, anim, x, y, angle, speed).get() : nullptr;
}

// The aimed direction in whole multiples of 4 degrees, truncated toward zero
// at each step; straight up (0) without a player or from a point at NaN.
float AimedAngle(float x, float y) {
  const Player* player = Game::Instance().player.get();
  if (player == nullptr) return 0.0f;
  const float a = player->GetAimAngle(x, y);
  if (std::isnan(a)) return 0.0f;
  return static_cast<float>(static_cast<int32_t>(a) / 4 * 4);
}

void CreateBulletAim(AnimationTypeArg anim, float x, float y, float speed) {
  ActorList* list = Game::Instance().enemyBulletList;
  if (list == nullptr) {
    LastCreatedBullet = nullptr;
    return;
  }
  speed = SecondLoopSpeed(anim, speed);
  LastCreatedBullet = SpawnBullet(*list, kTypeNoName, anim, x, y, AimedAngle(x, y), speed).get();
}

}  // namespace

void RegisterCreateFunctions(lua_State* L) {
  using bind::Function;
  Function(L, "CreateBulletAim", &CreateBulletAim);
  Function(L, "Create", &Create);
  Function(L, "Create", &CreateWithVars);
  Function(L, "Create", &CreateScript);
  Function(L, "Create", &CreateScriptWithVars);
  RegisterLaserForms<BulletLaser::kLaser1>(L, "CreateLaser");
  RegisterLaserForms<BulletLaser::kLaserSprite>(L, "CreateSpriteLaser");
  RegisterLaserForms<BulletLaser::kLaserStatic>(L, "CreateStaticLaser");
  Function(L, "CreateIcicle", &CreateIcicle);
  Function(L, "CreateBlueLaser", &CreateBlueLaser);
  Function(L, "CreateItem", &CreateItem);
}

void RegisterEffectFunctions(lua_State* L) {
  using bind::Function;
  Function(L, "Explode", &::Explode);
  // The count some scripts pass is not used: an explosion sizes itself.
  Function(L, "Explode", [](float x, float y, int32_t) { ::Explode(x, y); });
  Function(L, "EraseAllBullet", &::EraseAllBullet);
  Function(L, "EraseAllEnemy", &::EraseAllEnemy);
  Function(L, "PutSmallItems", &::PutSmallItems);
  Function(L, "PutItems", &::PutItems);
  Function(L, "CreateScoreText", &::CreateScoreText);
}

}  // namespace api
