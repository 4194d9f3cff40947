// Pools built ahead of play: once BuildActorPools has run, every pool is full
// and a spawn builds no actor. Allocations are watched by replacing the global
// operator new in this test program; AddressSanitizer builds keep their own
// allocator and check only that the pools are full.
#include "actor_fixture.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define QV_WATCH_ALLOCATIONS 0
#else
#define QV_WATCH_ALLOCATIONS 1
#endif

#if QV_WATCH_ALLOCATIONS
namespace {
bool watching = false;
size_t largestAllocation = 0;
}  // namespace

void* operator new(size_t n) {
  if (watching && n > largestAllocation) largestAllocation = n;
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
// GCC takes the free() in a replaced delete for a mismatch with new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif

namespace {

using ActorPoolBuildTest = ActorTest;

// ctest runs each test in a process of its own, so BuildActorPools is the
// first use of the pools here.
TEST_F(ActorPoolBuildTest, BuiltPoolsAreFullAndASpawnBuildsNoActor) {
  BuildActorPools();
#if QV_WATCH_ALLOCATIONS
  AnimationSetting::Instance().Register(3600, MakeAnim(0, 8, 8, 1, 1, true));
  ActorList& list = *Game::Instance().effectList;
  largestAllocation = 0;
  watching = true;
  const bool spawned = SpawnBullet(list, 300, 3600, 1, 2, 0, 0) &&
                       SpawnLaser(list, 300, 3600, 1, 2, 0, 0, 4, 50) &&
                       SpawnShot(list, 3600, 1, 2, 0, 0) && SpawnBomb(list, BULLET_BOMB) &&
                       SpawnItem(list, 513, 3600, 1, 2, 0, 0);
  watching = false;
  EXPECT_TRUE(spawned);
  // List entries and type data only; building a pool allocates whole actors.
  EXPECT_LT(largestAllocation, sizeof(Bullet));
  ClearActorList(list);
#endif
  const ActorPools& p = ActorPools::Instance();
  const struct {
    int32_t index, capacity, expected;
  } pools[] = {{p.bullets.index(), p.bullets.capacity(), 1024},
               {p.lasers.index(), p.lasers.capacity(), 256},
               {p.shots.index(), p.shots.capacity(), 64},
               {p.options.index(), p.options.capacity(), 8},
               {p.bombs.index(), p.bombs.capacity(), 8},
               {p.items.index(), p.items.capacity(), 768}};
  for (const auto& pool : pools) {
    EXPECT_EQ(pool.index, -1) << pool.expected;
    EXPECT_EQ(pool.capacity, pool.expected);
  }
}

}  // namespace
