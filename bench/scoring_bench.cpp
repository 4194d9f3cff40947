// A frame in which 100 enemies die at once from shots at ratio 8: the score,
// the pop-up requests, the point and small items and the explosions of
// Bullet::Dead (until the effect list holds 128), then the drawing of
// everything they left.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <memory>
#include <vector>

#include "actors/actor_list.h"
#include "actors/actor_passes.h"
#include "actors/actor_pool.h"
#include "actors/player.h"
#include "api/api.h"
#include "core/game.h"
#include "script/script.h"
#include "support/null_sprites.h"

namespace {

constexpr int kEnemies = 100;
constexpr BulletType kEnemyType = 0x170;

struct Field {
  NullSprites sprites;
  Bullet shot;
  std::vector<std::shared_ptr<Bullet>> enemies;

  Field() {
    script::Script::Instance().Init(api::ScriptApi());
    Game& g = Game::Instance();
    for (ActorList** l : {&g.enemyBulletList, &g.enemyList, &g.itemList, &g.effectList, &g.shotList,
                          &g.optionList, &g.bombList}) {
      *l = new ActorList();
    }
    g.spriteRenderer = &sprites;
    g.player = std::make_shared<PlayerOA>();
    shot.type = BULLET_SHOT_TEST;
    // Worth 3000, three point items, small items by age.
    StoreBulletSetting(kEnemyType, BulletSetting(10, 3000, 3, 30, false, ""));
  }

  // 100 enemies hit by a shot this frame, on empty lists, at ratio 8.
  void Arm() {
    Game& g = Game::Instance();
    for (ActorList* l : {g.enemyList, g.itemList, g.effectList}) ClearActorList(*l);
    g.scorePopups.clear();
    g.ratio = 8;
    g.player->score = 0;
    enemies.clear();
    for (int i = 0; i < kEnemies; ++i) {
      auto e = SpawnBullet(*g.enemyList, kEnemyType, ANIM_NONE, 20.0f + static_cast<float>(i * 2),
                           80.0f, 0.0f, 0.0f);
      e->frame = 100;  // six small items each
      e->hit = true;
      e->hitters.push_back(&shot);
      enemies.push_back(e);
    }
  }
};

Field& TheField() {
  static Field field;
  return field;
}

void BM_HundredKills(benchmark::State& state) {
  Field& f = TheField();
  Game& g = Game::Instance();
  for (auto _ : state) {
    state.PauseTiming();
    f.Arm();
    state.ResumeTiming();
    for (const auto& e : f.enemies) e->Dead();
    DrawActorList(*g.itemList);
    DrawActorList(*g.effectList);
  }
  state.counters["items"] = static_cast<double>(g.itemList->size());
  state.counters["effects"] = static_cast<double>(g.effectList->size());
  state.counters["popups"] = static_cast<double>(g.scorePopups.size());
}
BENCHMARK(BM_HundredKills)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
