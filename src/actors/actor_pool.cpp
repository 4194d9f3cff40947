/*
 * Keeps one set of fixed-size actor pools and the functions that take actors from them and give
 * them back. Every bullet, laser, shot, item and bomb spawner goes through Spawn, which takes an
 * actor of the pool kind, resets it, sets its motion, applies a type through the caller's lambda,
 * and sets its animation and marks it alive. The caller appends it to the list only when the pool
 * gave one. Release chooses the pool by the actor's own poolKind, so an actor must carry the kind
 * of the pool it came from. Options bypass Spawn and are set up by CreateOption.
 */
#include "actors/actor_pool.h"

namespace {

// The common spawn: take, reset, place, type (running the type's init), set
// the animation, mark alive, append.
template <class T, class Typer>
std::shared_ptr<T> Spawn(PoolKind kind, AnimationType anim, float x, float y, float angle,
                         float speed, bool place, Typer applyType) {
  // An exhausted pool or a kind without a pool yields empty, and nothing else happens.
  std::shared_ptr<Bullet> a = CreateActorOfKind(kind);
  if (!a) return {};
  // Reset comes first so that a reused actor starts from its reset state and the placing and
  // typing below are not undone.
  a->Reset();
  // SpawnBomb passes false, so the position set by the bomb's own Reset stands.
  if (place) {
    a->x = x;
    a->y = y;
  }
  a->angle = angle;
  a->speed = speed;
  // The type is applied after position, angle and speed are set, so its init can read them.
  applyType(*a);
  a->SetAnimation(anim);
  a->isdead = false;
  // The cast is unchecked; it holds because each kind's pool holds actors of T, e.g. POOL_LASER
  // takes from the BulletLaser pool.
  return std::static_pointer_cast<T>(a);
}

// A laser from its pool, typed by `applyType`, given its width and length
// once alive, and appended.
template <class Typer>
std::shared_ptr<BulletLaser> SpawnLaserTyped(ActorList& list, AnimationType anim, float x, float y,
                                             float angle, float speed, float width, float length,
                                             Typer applyType) {
  // Width and length are set after Spawn returns, that is after the type's init has run.
  auto a = Spawn<BulletLaser>(POOL_LASER, anim, x, y, angle, speed, true, applyType);
  if (!a) return a;
  a->SetWidth(width);
  a->length = length;
  list.push_back(a);
  return a;
}

}  // namespace

ActorPools& ActorPools::Instance() {
  // A function-local static is built on the first call, and C++ builds it only once even when
  // first calls run concurrently.
  static ActorPools pools;
  return pools;
}

void BuildActorPools() { ActorPools::Instance(); }

// POOL_PLAYER and POOL_SNOW have no pool and, like unknown kinds, fall to the default.
std::shared_ptr<Bullet> CreateActorOfKind(int32_t poolKind) {
  ActorPools& p = ActorPools::Instance();
  switch (poolKind) {
    case POOL_BULLET: return p.bullets.Take();
    case POOL_LASER: return p.lasers.Take();
    case POOL_SHOT: return p.shots.Take();
    case POOL_OPTION: return p.options.Take();
    case POOL_BOMB: return p.bombs.Take();
    case POOL_ITEM: return p.items.Take();
    default: return {};
  }
}

void ReleaseActorToPool(std::shared_ptr<Bullet> actor) {
  if (!actor) return;
  ActorPools& p = ActorPools::Instance();
  // The actor's own kind picks the pool; for a kind without a pool the reference is simply dropped
  // here.
  switch (actor->poolKind) {
    case POOL_BULLET: p.bullets.Release(std::move(actor)); break;
    // These downcasts depend on poolKind matching the actor's class; the bullets pool takes Bullet
    // as it is.
    case POOL_LASER: p.lasers.Release(std::static_pointer_cast<BulletLaser>(actor)); break;
    case POOL_SHOT: p.shots.Release(std::static_pointer_cast<BulletShot>(actor)); break;
    case POOL_OPTION: p.options.Release(std::static_pointer_cast<Option>(actor)); break;
    case POOL_BOMB: p.bombs.Release(std::static_pointer_cast<Bomb>(actor)); break;
    case POOL_ITEM: p.items.Release(std::static_pointer_cast<BulletItem>(actor)); break;
    default: break;
  }
}

std::shared_ptr<Bullet> SpawnBullet(ActorList& list, BulletType type, AnimationType anim, float x,
                                    float y, float angle, float speed) {
  auto a = Spawn<Bullet>(POOL_BULLET, anim, x, y, angle, speed, true,
                         [&](Bullet& b) { b.SetType(type); });
  if (a) list.push_back(a);
  return a;
}

std::shared_ptr<Bullet> SpawnScriptBullet(ActorList& list, BulletType type, AnimationType anim,
                                          const std::string& func, float x, float y, float angle,
                                          float speed) {
  auto a = Spawn<Bullet>(POOL_BULLET, anim, x, y, angle, speed, true,
                         [&](Bullet& b) { b.SetTypeWithScript(type, &func); });
  if (a) list.push_back(a);
  return a;
}

std::shared_ptr<Bullet> SpawnBulletWithVars(ActorList& list, BulletType type, AnimationType anim,
                                            float x, float y, float angle, float speed,
                                            const script::bind::LuaRef& vars) {
  auto a = Spawn<Bullet>(POOL_BULLET, anim, x, y, angle, speed, true, [&](Bullet& b) {
    b.vars = vars;
    b.SetType(type);
  });
  if (a) list.push_back(a);
  return a;
}

std::shared_ptr<Bullet> SpawnScriptBulletWithVars(ActorList& list, BulletType type,
                                                  AnimationType anim, const std::string* func,
                                                  float x, float y, float angle, float speed,
                                                  const script::bind::LuaRef& vars) {
  auto a = Spawn<Bullet>(POOL_BULLET, anim, x, y, angle, speed, true, [&](Bullet& b) {
    b.vars = vars;
    b.SetTypeWithScript(type, func);
  });
  if (a) list.push_back(a);
  return a;
}

std::shared_ptr<BulletLaser> SpawnLaser(ActorList& list, BulletType type, AnimationType anim,
                                        float x, float y, float angle, float speed, float width,
                                        float length) {
  return SpawnLaserTyped(list, anim, x, y, angle, speed, width, length,
                         [&](Bullet& b) { b.SetType(type); });
}

std::shared_ptr<BulletLaser> SpawnLaserWithVars(ActorList& list, BulletType type,
                                                AnimationType anim, float x, float y, float angle,
                                                float speed, float width, float length,
                                                const script::bind::LuaRef& vars) {
  return SpawnLaserTyped(list, anim, x, y, angle, speed, width, length, [&](Bullet& b) {
    b.vars = vars;
    b.SetType(type);
  });
}

std::shared_ptr<BulletLaser> SpawnScriptLaser(ActorList& list, BulletType type, AnimationType anim,
                                              const std::string& func, float x, float y,
                                              float angle, float speed, float width, float length) {
  return SpawnLaserTyped(list, anim, x, y, angle, speed, width, length,
                         [&](Bullet& b) { b.SetTypeWithScript(type, &func); });
}

std::shared_ptr<BulletLaser> SpawnScriptLaserWithVars(ActorList& list, BulletType type,
                                                      AnimationType anim, const std::string* func,
                                                      float x, float y, float angle, float speed,
                                                      float width, float length,
                                                      const script::bind::LuaRef& vars) {
  return SpawnLaserTyped(list, anim, x, y, angle, speed, width, length, [&](Bullet& b) {
    b.vars = vars;
    b.SetTypeWithScript(type, func);
  });
}

std::shared_ptr<BulletShot> SpawnShot(ActorList& list, AnimationType anim, float x, float y,
                                      float angle, float speed) {
  auto a = Spawn<BulletShot>(POOL_SHOT, anim, x, y, angle, speed, true,
                             [&](Bullet& b) { b.SetType(BULLET_SHOT_TEST); });
  if (a) list.push_back(a);
  return a;
}

std::shared_ptr<Bomb> SpawnBomb(ActorList& list, BulletType type) {
  // The zero position is ignored because place is false; angle and speed are set to zero.
  auto a = Spawn<Bomb>(POOL_BOMB, ANIM_BOMB, 0.0f, 0.0f, 0.0f, 0.0f, false,
                       [&](Bullet& b) { b.SetType(type); });
  if (a) list.push_back(a);
  return a;
}

std::shared_ptr<BulletItem> SpawnItem(ActorList& list, BulletType type, AnimationType anim, float x,
                                      float y, float angle, float speed) {
  auto a = Spawn<BulletItem>(POOL_ITEM, anim, x, y, angle, speed, true,
                             [&](Bullet& b) { b.SetType(type); });
  if (a) list.push_back(a);
  return a;
}

std::shared_ptr<Bullet> AddActor(ActorList& list, std::shared_ptr<Bullet> actor) {
  // Unlike the spawners, this sets no type, animation or position: the actor keeps what Reset
  // leaves.
  actor->Reset();
  actor->isdead = false;
  list.push_back(actor);
  return actor;
}

std::shared_ptr<Option> CreateOption(ActorList& list, int32_t no) {
  // Taken from the options pool directly rather than through Spawn, so angle and speed stay as
  // Reset leaves them.
  std::shared_ptr<Option> option = ActorPools::Instance().options.Take();
  if (!option) return option;
  option->Reset();
  option->SetType(BULLET_OPTION);
  option->SetAnimation(ANIM_OPTION);
  option->isdead = false;
  // The number is set before MoveOntoTarget, and the option is appended only after it has been
  // placed.
  option->no = no;
  option->MoveOntoTarget();
  list.push_back(option);
  return option;
}
