// The scripts' spawning function `Create`: a plain actor from the bullet pool
// into the actor list of a kind, in four forms (with or without an update
// function named by the script, with or without `vars`). Each call records its
// actor, or nothing, as the one `_bullet` hands back.
#include <string>

#include "actors/actor_list.h"
#include "actors/actor_pool.h"
#include "actors/last_created_bullet.h"
#include "api/api.h"
#include "core/game.h"
#include "script/bind/overload.h"

namespace api {

namespace bind = script::bind;

namespace {

// Enemy bullets of the second loop fly faster; actors without an animation
// keep their speed.
constexpr float kSecondLoopSpeedUp = 1.2f;

float SecondLoopSpeed(AnimationType anim, float speed) {
  if (Game::Instance().rank == 0 || anim == ANIM_NONE) return speed;
  return static_cast<float>(static_cast<double>(speed) * static_cast<double>(kSecondLoopSpeedUp));
}

// A nil name reaches here as the empty text: the actor gets no update function.
bool HasName(const char* func) { return func[0] != '\0'; }

void Create(int32_t kind, BulletType type, AnimationType anim, float x, float y, float angle,
            float speed) {
  ActorList* list = GetActorList(kind);
  if (list == nullptr) {
    LastCreatedBullet = nullptr;
    return;
  }
  if (kind == LIST_BULLET) speed = SecondLoopSpeed(anim, speed);
  LastCreatedBullet = SpawnBullet(*list, type, anim, x, y, angle, speed).get();
}

void CreateWithVars(int32_t kind, BulletType type, AnimationType anim, float x, float y,
                    float angle, float speed, bind::LuaRef args) {
  ActorList* list = GetActorList(kind);
  LastCreatedBullet = list != nullptr
                          ? SpawnBulletWithVars(*list, type, anim, x, y, angle, speed, args).get()
                          : nullptr;
}

void CreateScript(int32_t kind, BulletType type, AnimationType anim, const char* func, float x,
                  float y, float angle, float speed) {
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

void CreateScriptWithVars(int32_t kind, BulletType type, AnimationType anim, const char* func,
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

}  // namespace

void RegisterSpawnFunctions(lua_State* L) {
  using bind::Function;
  Function(L, "Create", &Create);
  Function(L, "Create", &CreateWithVars);
  Function(L, "Create", &CreateScript);
  Function(L, "Create", &CreateScriptWithVars);
}

}  // namespace api
