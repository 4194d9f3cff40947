// Fixed pools of pooled actors, built when the program loads, and the spawn
// functions that take an actor, reset, place and type it and append it to an
// actor list. An exhausted pool spawns nothing and gives an empty reference.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "actors/actor_classes.h"
#include "core/game.h"

// A stack of pre-built actors of one class.
template <class T>
class ActorPool {
 public:
  explicit ActorPool(int32_t capacity) : slots_(static_cast<size_t>(capacity)) {
    for (auto& s : slots_) s = std::make_shared<T>();
    built_ = slots_;
  }
  // Every actor of the pool, resting in it or out.
  template <class F>
  void ForEachActor(F&& f) const {
    for (const std::shared_ptr<T>& a : built_) f(*a);
  }
  // The next free actor, or empty when every actor is out.
  std::shared_ptr<T> Take() {
    if (index_ + 1 >= capacity()) return {};
    ++index_;
    return std::move(slots_[static_cast<size_t>(index_)]);
  }
  void Release(std::shared_ptr<T> a) {
    if (index_ < 0) return;
    slots_[static_cast<size_t>(index_)] = std::move(a);
    --index_;
  }
  int32_t capacity() const { return static_cast<int32_t>(slots_.size()); }
  int32_t index() const { return index_; }  // -1 when every actor is in the pool

 private:
  std::vector<std::shared_ptr<T>> slots_;
  // Every actor it built, kept alive as long as the pool, so that no actor
  // that was taken and never given back can leave a walk a freed one.
  std::vector<std::shared_ptr<T>> built_;
  int32_t index_ = -1;
};

struct ActorPools {
  static ActorPools& Instance();

  ActorPool<Bullet> bullets{1024};
  ActorPool<BulletLaser> lasers{256};
  ActorPool<BulletShot> shots{64};
  ActorPool<Option> options{8};
  ActorPool<Bomb> bombs{8};
  ActorPool<BulletItem> items{768};

  // Every pooled actor, wherever it is.
  template <class F>
  void ForEachActor(F&& f) const {
    bullets.ForEachActor(f);
    lasers.ForEachActor(f);
    shots.ForEachActor(f);
    options.ForEachActor(f);
    bombs.ForEachActor(f);
    items.ForEachActor(f);
  }
};

// Builds every pool now rather than at the first spawn, so that the first
// stage frame allocates no actor. Called once before the first scene runs.
void BuildActorPools();

// Takes from the pool of `poolKind` (0, 1, 2, 4, 5, 6); empty for any other.
std::shared_ptr<Bullet> CreateActorOfKind(int32_t poolKind);
// Back to the pool its poolKind names; the player and the snow only drop it.
void ReleaseActorToPool(std::shared_ptr<Bullet> actor);

std::shared_ptr<Bullet> SpawnBullet(ActorList& list, BulletType type, AnimationType anim, float x,
                                    float y, float angle, float speed);
// The update function is named by `func` (a global, or table.field).
std::shared_ptr<Bullet> SpawnScriptBullet(ActorList& list, BulletType type, AnimationType anim,
                                          const std::string& func, float x, float y, float angle,
                                          float speed);
// As SpawnBullet and SpawnScriptBullet, with `vars` given to the actor before
// its type is applied, so the type's init and the first update already see it.
// A null `func` leaves the actor without an update script; an empty `vars`
// leaves the reset actor's.
std::shared_ptr<Bullet> SpawnBulletWithVars(ActorList& list, BulletType type, AnimationType anim,
                                            float x, float y, float angle, float speed,
                                            const script::bind::LuaRef& vars);
std::shared_ptr<Bullet> SpawnScriptBulletWithVars(ActorList& list, BulletType type,
                                                  AnimationType anim, const std::string* func,
                                                  float x, float y, float angle, float speed,
                                                  const script::bind::LuaRef& vars);
std::shared_ptr<BulletLaser> SpawnLaser(ActorList& list, BulletType type, AnimationType anim,
                                        float x, float y, float angle, float speed, float width,
                                        float length);
// As SpawnLaser, with `vars` given before the type is applied, or with the
// update function `func` in place of the type's (a null `func`: none), or both.
std::shared_ptr<BulletLaser> SpawnLaserWithVars(ActorList& list, BulletType type,
                                                AnimationType anim, float x, float y, float angle,
                                                float speed, float width, float length,
                                                const script::bind::LuaRef& vars);
std::shared_ptr<BulletLaser> SpawnScriptLaser(ActorList& list, BulletType type, AnimationType anim,
                                              const std::string& func, float x, float y,
                                              float angle, float speed, float width, float length);
std::shared_ptr<BulletLaser> SpawnScriptLaserWithVars(ActorList& list, BulletType type,
                                                      AnimationType anim, const std::string* func,
                                                      float x, float y, float angle, float speed,
                                                      float width, float length,
                                                      const script::bind::LuaRef& vars);
std::shared_ptr<BulletShot> SpawnShot(ActorList& list, AnimationType anim, float x, float y,
                                      float angle, float speed);
// The bomb's own Reset places it.
std::shared_ptr<Bomb> SpawnBomb(ActorList& list, BulletType type);
std::shared_ptr<BulletItem> SpawnItem(ActorList& list, BulletType type, AnimationType anim, float x,
                                      float y, float angle, float speed);

// Resets `actor`, marks it alive and appends it to `list` (for actors made
// outside the pools); returns it.
std::shared_ptr<Bullet> AddActor(ActorList& list, std::shared_ptr<Bullet> actor);
// Takes an option from its pool, types it as an option numbered `no`, places
// it on its point of the formation, and appends it.
// Empty when the pool is exhausted.
std::shared_ptr<Option> CreateOption(ActorList& list, int32_t no);
