/*
 * Tests the actor pools through the spawn helpers. A spent bullet pool refuses spawns until a
 * released slot is handed back, and kinds without a pool create nothing. Each spawn helper takes
 * from its own class's pool, and list kinds map only to the game's six lists.
 */
#include "actor_fixture.h"

namespace {

using ActorPoolTest = ActorTest;

TEST_F(ActorPoolTest, ExhaustedPoolSpawnsNothingUntilOneIsReleased) {
  ActorList list;
  for (int i = 0; i < 1024; ++i) ASSERT_TRUE(SpawnBullet(list, 0, -1, 0, 0, 0, 0));
  // 1024 spawns from the 1024-slot bullet pool leave the index at 1023; an index of -1 means no
  // slot is out.
  EXPECT_EQ(ActorPools::Instance().bullets.index(), 1023);
  EXPECT_FALSE(SpawnBullet(list, 0, -1, 0, 0, 0, 0));
  // The scripted spawn also fails once the bullet pool is spent.
  EXPECT_FALSE(SpawnScriptBullet(list, 0, -1, "f", 0, 0, 0, 0));
  EXPECT_EQ(list.size(), 1024u);

  std::shared_ptr<Bullet> back = list.back();
  Bullet* raw = back.get();
  list.pop_back();
  back->Reset();
  ReleaseActorToPool(std::move(back));
  std::shared_ptr<Bullet> again = SpawnBullet(list, 0, -1, 5, 6, 0, 0);
  ASSERT_TRUE(again);
  // The released slot is the next one handed out, now carrying the new spawn's position.
  EXPECT_EQ(again.get(), raw);
  EXPECT_EQ(again->x, 5.0f);
  ClearActorList(list);
  EXPECT_TRUE(list.empty());
}

TEST_F(ActorPoolTest, KindsWithoutPoolGiveNothing) {
  for (int32_t kind : {int32_t{POOL_PLAYER}, int32_t{POOL_SNOW}, -1, 8})
    EXPECT_FALSE(CreateActorOfKind(kind));
  // The snow is made outside the pools; releasing it only drops the reference.
  auto snow = std::make_shared<BulletEffectSnow>();
  ReleaseActorToPool(snow);
  // A count of 1 shows the release kept no reference of its own.
  EXPECT_EQ(snow.use_count(), 1);
}

TEST_F(ActorPoolTest, SpawnsTakeFromTheirClassPool) {
  ActorList list;
  auto laser = SpawnLaser(list, 5, 646, 1, 2, 3, 4, 6, 100);
  auto shot = SpawnShot(list, 95, 1, 2, 3, 4);
  auto bomb = SpawnBomb(list, BULLET_BOMB);
  auto item = SpawnItem(list, 513, 61, 1, 2, 3, 4);
  ASSERT_TRUE(laser && shot && bomb && item);
  EXPECT_EQ(laser->poolKind, POOL_LASER);
  EXPECT_EQ(laser->width, 6.0f);
  EXPECT_EQ(laser->baseWidth, 6.0f);
  EXPECT_EQ(laser->length, 100.0f);
  EXPECT_EQ(shot->type, BULLET_SHOT_TEST);
  EXPECT_EQ(bomb->animType, ANIM_BOMB);
  EXPECT_EQ(bomb->x, 0.0f);
  EXPECT_EQ(list.size(), 4u);
  for (const auto& a : list) EXPECT_FALSE(a->isdead);
  EXPECT_EQ(FrontActor(list).get(), laser.get());
  laser.reset();
  shot.reset();
  bomb.reset();
  item.reset();
  ClearActorList(list);
  ActorPools& p = ActorPools::Instance();
  EXPECT_EQ(p.lasers.index(), -1);
  EXPECT_EQ(p.shots.index(), -1);
  EXPECT_EQ(p.bombs.index(), -1);
  EXPECT_FALSE(FrontActor(list));
}

TEST_F(ActorPoolTest, ListKindsSelectTheSixListsAndNothingElse) {
  Game& g = Game::Instance();
  const struct {
    int32_t kind;
    ActorList* list;
  } cases[] = {{0, g.enemyList},     {1, g.enemyBulletList}, {2, g.effectList}, {3, g.itemList},
               {4, g.shotList},      {5, g.bombList},        {6, nullptr},      {-1, nullptr},
               {INT32_MIN, nullptr}, {INT32_MAX, nullptr}};
  // Kinds 0 to 5 map in that order; every other kind, the int32 extremes included, gives null.
  for (const auto& c : cases) EXPECT_EQ(GetActorList(c.kind), c.list) << c.kind;
}

}  // namespace
