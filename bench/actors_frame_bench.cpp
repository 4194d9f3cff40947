// The stage frame's passes over a full bullet pool of scripted actors (each
// script reads and writes a few properties and yields every frame) plus a full
// item pool: update, post-update and dead-actor removal, then drawing; and
// setting a type without scripts, as every spawn and reset does.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <iterator>

#include "actors/actor_passes.h"
#include "actors/actor_pool.h"
#include "api/api.h"
#include "core/game.h"
#include "script/script.h"
#include "support/null_sprites.h"

namespace {

constexpr const char* kScript = R"(
  Orbiter = { update = function(b)
    while true do
      b.angle = b.angle + 1
      if b.x > 200 then b.speed = -b.speed end
      b.flag = b.flag + 1
      if coroutine.yield(0) then return 1 end
    end
  end }
)";

struct Scene {
  NullSprites sprites;
  ActorList* bullets;
  ActorList* items;
  Scene() {
    script::Script::Instance().Init(api::ScriptApi());
    luaL_dostring(script::Script::Instance().state(), kScript);
    Game& g = Game::Instance();
    g.enemyList = bullets = new ActorList();
    g.itemList = items = new ActorList();
    g.effectList = new ActorList();
    g.bombList = new ActorList();
    g.spriteRenderer = &sprites;
    AnimationInfo anim;
    anim.w = anim.h = 8;
    anim.frames = 4;
    anim.interval = 5;
    AnimationSetting::Instance().Register(5000, anim);
    StoreBulletSetting(5000, BulletSetting(1, 0, 0, 1, false, "Orbiter"));
    for (int i = 0; i < 1024; ++i) {
      auto b = SpawnBullet(*bullets, 5000, 5000, 100, 100, static_cast<float>(i), 0.0f);
      b->noosdead = true;
    }
    for (int i = 0; i < 768; ++i) {
      auto it = SpawnItem(*items, 513, 5000, 100, 100, static_cast<float>(i), 0.0f);
      it->noosdead = true;
    }
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BM_UpdatePass(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state) {
    for (ActorList* l : {s.bullets, s.items}) UpdateActorList(*l);
    for (ActorList* l : {s.bullets, s.items}) PostUpdateActorList(*l);
    for (ActorList* l : {s.bullets, s.items}) RemoveDeadActors(*l);
  }
  // Nothing dies: every pass covers the full pools.
  state.counters["actors"] = static_cast<double>(s.bullets->size() + s.items->size());
}
BENCHMARK(BM_UpdatePass)->Unit(benchmark::kMicrosecond);

void BM_DrawPass(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state) {
    for (ActorList* l : {s.bullets, s.items}) DrawActorList(*l);
  }
  benchmark::DoNotOptimize(s.sprites.draws);
}
BENCHMARK(BM_DrawPass)->Unit(benchmark::kMicrosecond);

void BM_SetType(benchmark::State& state) {
  TheScene();
  Bullet b;
  // Types without settings, from the start and the end of the bullet names.
  const BulletType types[] = {0, 257, 399, 513, 1027, 1069, 8194, 359};
  for (auto _ : state) {
    for (BulletType t : types) b.SetType(t);
  }
  benchmark::DoNotOptimize(b.tag);
  state.SetItemsProcessed(state.iterations() * std::size(types));
}
BENCHMARK(BM_SetType);

}  // namespace

BENCHMARK_MAIN();
