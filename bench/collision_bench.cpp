// The hit tests of a crowded stage frame, as the collision passes run them:
// every shot of a full shot pool against the enemies, the player against a
// full bullet pool, and a full laser pool's strips against the player. Each
// iteration also clears the marks, as the end of the frame does.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "actors/bullet.h"
#include "actors/collision.h"

namespace {

constexpr AnimationType kAnim = 1;

std::unique_ptr<Bullet> MakeActor(float x, float y, std::vector<Selene::RectF> boxes) {
  auto a = std::make_unique<Bullet>();
  a->isdead = false;
  a->animType = kAnim;
  a->x = x;
  a->y = y;
  a->animInfo.collisions.assign(boxes.begin(), boxes.end());
  return a;
}

// n actors spread over the 256 by 240 field on a fixed scatter.
std::vector<std::unique_ptr<Bullet>> Scatter(int n, std::vector<Selene::RectF> boxes) {
  std::vector<std::unique_ptr<Bullet>> actors;
  for (int i = 0; i < n; ++i) {
    actors.push_back(
        MakeActor(static_cast<float>((i * 73) % 256), static_cast<float>((i * 151) % 240), boxes));
  }
  return actors;
}

void ClearMarks(Bullet& a) {
  a.hit = false;
  a.hitBoxIndices.clear();
  a.hitters.clear();
}

// A hit as the passes record it: both sides marked.
void Collide(Bullet& target, Bullet& attacker) {
  MarkHit(target, attacker);
  MarkHit(attacker, target);
}

// 64 shots (one 6 x 12 box) against `range(0)` enemies (two boxes each).
void BM_ShotsAgainstEnemies(benchmark::State& state) {
  auto shots = Scatter(64, {{0, 0, 6, 12}});
  auto enemies = Scatter(static_cast<int>(state.range(0)), {{0, 0, 24, 24}, {0, 16, 12, 8}});
  int64_t hits = 0;
  for (auto _ : state) {
    for (const auto& s : shots) {
      for (const auto& e : enemies) {
        if (IsCollisionTarget(*e) && s->HitTest(e.get())) {
          Collide(*e, *s);
          ++hits;
        }
      }
    }
    for (const auto& s : shots) ClearMarks(*s);
    for (const auto& e : enemies) ClearMarks(*e);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(shots.size() * enemies.size()));
  state.counters["hits/frame"] =
      static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ShotsAgainstEnemies)->Arg(40)->Arg(1024)->Unit(benchmark::kMicrosecond);

// The player (one 2 x 2 box) against a full bullet pool (8 x 8 boxes).
void BM_PlayerAgainstBulletPool(benchmark::State& state) {
  auto player = MakeActor(128, 200, {{0, 0, 2, 2}});
  auto bullets = Scatter(1024, {{0, 0, 8, 8}});
  int64_t hits = 0;
  for (auto _ : state) {
    for (const auto& b : bullets) {
      if (IsCollisionTarget(*b) && player->HitTest(b.get())) {
        Collide(*b, *player);
        ++hits;
      }
    }
    ClearMarks(*player);
    for (const auto& b : bullets) ClearMarks(*b);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(bullets.size()));
  state.counters["hits/frame"] =
      static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlayerAgainstBulletPool)->Unit(benchmark::kMicrosecond);

// A full laser pool's strips (200 long, 6 wide, at spread angles) against the
// player; most miss, which takes every step of the strip test.
void BM_StripsAgainstPlayer(benchmark::State& state) {
  auto player = MakeActor(128, 200, {{0, 0, 2, 2}});
  std::vector<HitStrip> strips;
  for (int i = 0; i < 256; ++i) {
    const float bx = static_cast<float>((i * 73) % 256);
    const float by = static_cast<float>((i * 151) % 120);
    const float a = static_cast<float>(i * 37 % 360) / 180.0f * 3.1416f;
    const float dx = std::sin(a), dy = -std::cos(a);
    const float px = -dy * 3.0f, py = dx * 3.0f;
    strips.push_back({Selene::Point2DF{bx - px, by - py},
                      Selene::Point2DF{bx - px + 200 * dx, by - py + 200 * dy},
                      Selene::Point2DF{bx + px, by + py},
                      Selene::Point2DF{bx + px + 200 * dx, by + py + 200 * dy}});
  }
  int64_t hits = 0;
  for (auto _ : state) {
    for (const HitStrip& q : strips) {
      if (HitQuad(*player, q)) ++hits;
    }
    ClearMarks(*player);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(strips.size()));
  state.counters["hits/frame"] =
      static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StripsAgainstPlayer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
