// Pools built ahead of play: once BuildActorPools has run, every pool is full
// and a spawn builds no actor. AddressSanitizer builds, which cannot watch
// allocations, check only that the pools are full.
#include "actor_fixture.h"

#include "allocation_watch.h"

namespace {

using ActorPoolBuildTest = ActorTest;

// ctest runs each test in a process of its own, so BuildActorPools is the
// first use of the pools here.
TEST_F(ActorPoolBuildTest, BuiltPoolsAreFullAndASpawnBuildsNoActor) {
  BuildActorPools();
#if QV_WATCH_ALLOCATIONS
  AnimationSetting::Instance().Register(3600, MakeAnim(0, 8, 8, 1, 1, true));
  ActorList& list = *Game::Instance().effectList;
  StartWatchingAllocations();
  const bool spawned = SpawnBullet(list, 300, 3600, 1, 2, 0, 0) &&
                       SpawnLaser(list, 300, 3600, 1, 2, 0, 0, 4, 50) &&
                       SpawnShot(list, 3600, 1, 2, 0, 0) && SpawnBomb(list, BULLET_BOMB) &&
                       SpawnItem(list, 513, 3600, 1, 2, 0, 0);
  const Allocations made = StopWatchingAllocations();
  EXPECT_TRUE(spawned);
  // List entries and type data only; building a pool allocates whole actors.
  EXPECT_LT(made.largest, sizeof(Bullet));
  ClearActorList(list);
#endif
  const ActorPools& p = ActorPools::Instance();
  const struct {
    int32_t index, capacity, expected;
  } pools[] = {
      {p.bullets.index(), p.bullets.capacity(), 1024}, {p.lasers.index(), p.lasers.capacity(), 256},
      {p.shots.index(), p.shots.capacity(), 64},       {p.options.index(), p.options.capacity(), 8},
      {p.bombs.index(), p.bombs.capacity(), 8},        {p.items.index(), p.items.capacity(), 768}};
  for (const auto& pool : pools) {
    EXPECT_EQ(pool.index, -1) << pool.expected;
    EXPECT_EQ(pool.capacity, pool.expected);
  }
}

}  // namespace
