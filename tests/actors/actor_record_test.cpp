/*
 * Exercises the bookkeeping of a Bullet. Reset returns a pooled bullet to its defaults. The child
 * list and its accessors are bounds-checked. PostUpdate advances per-frame counters and clears
 * per-frame marks, and it also fires two effects on enemies: hit sparks from bombs and the option
 * lasers' point-blank bonus. Cases share the Game singleton's actor lists and player, so each case
 * clears the list it measures before filling it. The platform random draw count and seeding fix
 * how many numbers each effect consumes.
 */
#include "actor_fixture.h"

#include "actors/player.h"

namespace {

using ActorRecordTest = ActorTest;

// Reset must undo fields set directly and fields moved by helpers (SpeedChange, SetColor,
// AddHitIndex, UpdateTrail), while keeping the pool kind the bullet was spawned with.
TEST_F(ActorRecordTest, ResetRestoresThePooledState) {
  std::shared_ptr<Bullet> a = SpawnBullet(*Game::Instance().enemyList, 300, 5, 10, 20, 30, 4);
  ASSERT_TRUE(a);
  a->frame = 9;
  a->accel = 1;
  a->SpeedChange(1, 2, 3);
  a->priority = 3;
  a->tr = a->hit = a->explode = a->filter = a->noosdead = true;
  a->scale = 2;
  a->SetColor(0.1f, 0.2f, 0.3f, 0.4f);
  a->flashCount = 5;
  a->flag = 7;
  a->text = "t";
  a->relx = 1;
  a->syncParentPos = SYNC_RT;
  a->nextupdate = "f";
  a->AddHitIndex(1);
  a->UpdateTrail();
  a->animStep = 0;
  Bullet other;
  a->SetChild(&other);
  a->hitters.push_back(&other);

  a->Reset();

  EXPECT_EQ(a->frame, 0);
  EXPECT_EQ(a->x, 0.0f);
  EXPECT_EQ(a->accel, 0.0f);
  EXPECT_EQ(a->speedChange.duration, 0);
  EXPECT_EQ(a->priority, 16);
  EXPECT_TRUE(a->isdead);
  EXPECT_FALSE(a->tr || a->hit || a->explode || a->filter || a->noosdead);
  EXPECT_TRUE(a->GetTr());  // no animation
  EXPECT_EQ(a->scale, 1.0f);
  EXPECT_EQ(a->color.r, 1.0f);
  EXPECT_EQ(a->color.a, 1.0f);
  EXPECT_EQ(a->flashCount, 0);
  EXPECT_EQ(a->flag, 0);
  EXPECT_TRUE(a->text.empty());
  EXPECT_EQ(a->relx, 0.0f);
  EXPECT_EQ(a->syncParentPos, SYNC_FALSE);
  EXPECT_EQ(a->type, 0);
  EXPECT_EQ(a->animType, ANIM_NONE);
  EXPECT_EQ(a->animStep, 1);
  EXPECT_TRUE(a->nextupdate.empty());
  EXPECT_TRUE(a->tag.empty());
  EXPECT_FALSE(a->updateScript);
  EXPECT_EQ(a->spriteRenderer, &sprites);
  EXPECT_TRUE(a->hitBoxIndices.empty() && a->hitters.empty() && a->trail.empty() &&
              a->children.empty());
  EXPECT_EQ(a->poolKind, POOL_BULLET);
  // The former child is not touched.
  EXPECT_EQ(other.parent, a.get());
}

TEST_F(ActorRecordTest, ChildrenLinksAndOutOfRangeAccess) {
  Bullet p, c1, c2, c3;
  c1.tag = "a";
  c2.tag = "b";
  c3.tag = "a";
  p.SetChild(&c1);
  p.SetChild(&c2);
  // A null child is ignored: four calls leave three children, with c3 at index 2.
  p.SetChild(nullptr);
  p.SetChild(&c3);
  EXPECT_EQ(p.GetChildCount(), 3);
  EXPECT_EQ(c3.parent, &p);
  EXPECT_EQ(p.GetChild(1), &c2);
  // Indices outside 0..count-1 answer nullptr, and RemoveChild with such an index leaves the list
  // as it was.
  EXPECT_EQ(p.GetChild(3), nullptr);
  EXPECT_EQ(p.GetChild(-1), nullptr);
  p.RemoveChild(3);
  p.RemoveChild(-1);
  EXPECT_EQ(p.GetChildCount(), 3);

  EXPECT_TRUE(p.IsExistChildByTag("a"));
  // Removes every child with the tag, here c1 and c3, and clears their parent, so c2 moves to
  // index 0.
  p.RemoveChildByTag("a");
  EXPECT_FALSE(p.IsExistChildByTag("a"));
  ASSERT_EQ(p.GetChildCount(), 1);
  EXPECT_EQ(p.GetChild(0), &c2);
  EXPECT_EQ(c1.parent, nullptr);
  EXPECT_EQ(c3.parent, nullptr);

  p.hitters.push_back(&c1);
  // GetBulletHit reads hitters with the same bounds check as GetChild.
  EXPECT_EQ(p.GetBulletHit(0), &c1);
  EXPECT_EQ(p.GetBulletHit(1), nullptr);
}

// Each PostUpdate adds one to frame and animFrame and counts flashCount down by one, stopping at
// zero. It also clears the hit flag, updatedThisFrame and the hit box and laser point lists. Reset
// first makes both counters start at zero.
TEST_F(ActorRecordTest, PostUpdateCountersAndFlash) {
  Bullet a;
  a.Reset();
  a.flashCount = 16;
  a.hit = true;
  a.AddHitIndex(0);
  a.laserHitPoints.push_back({1, 1});
  a.updatedThisFrame = true;
  for (int i = 0; i < 16; ++i) a.PostUpdate();
  EXPECT_EQ(a.flashCount, 0);
  EXPECT_EQ(a.frame, 16);
  EXPECT_EQ(a.animFrame, 16);
  EXPECT_FALSE(a.hit || a.updatedThisFrame);
  EXPECT_TRUE(a.hitBoxIndices.empty() && a.laserHitPoints.empty());
  a.PostUpdate();
  EXPECT_EQ(a.flashCount, 0);
}

// Enemy hit sparks: one per frame divisible by 4 however many bombs hit, none
// while the effect list holds 128 actors.
TEST_F(ActorRecordTest, BombSparksOncePerFourthFrame) {
  Game& g = Game::Instance();
  Bomb b1, b2;
  b1.type = BULLET_BOMB;
  b2.type = BULLET_BOMB2;
  Bullet enemy;
  enemy.Reset();
  enemy.type = 300;
  // Each case holds the enemy's frame, how many bombs are among its hitters, how many effects are
  // listed before, then the sparks and random draws expected.
  struct Case {
    int32_t frame;
    int bombs;
    size_t effectsBefore;
    size_t spawned;
    uint64_t draws;
  } cases[] = {
      {0, 1, 0, 1, 4}, {4, 2, 0, 1, 4},    {5, 2, 0, 0, 0},
      {8, 0, 0, 0, 0}, {12, 1, 128, 0, 0}, {12, 1, 127, 1, 4},
  };
  for (const Case& c : cases) {
    ClearActorList(*g.effectList);
    // Filler effects bring the list to the case's size: at 128 no spark spawns, at 127 one does.
    for (size_t i = 0; i < c.effectsBefore; ++i) SpawnBullet(*g.effectList, 1024, -1, 0, 0, 0, 0);
    enemy.frame = c.frame;
    enemy.hitters.clear();
    if (c.bombs >= 1) enemy.hitters.push_back(&b1);
    if (c.bombs >= 2) enemy.hitters.push_back(&b2);
    // The change in draw count around PostUpdate shows that a spark draws four numbers and no
    // spark draws none. Frame 4 with two bombs still spawns a single spark.
    const uint64_t before = platform::RandomDrawCount();
    enemy.PostUpdate();
    EXPECT_EQ(g.effectList->size(), c.effectsBefore + c.spawned) << c.frame;
    EXPECT_EQ(platform::RandomDrawCount() - before, c.draws) << c.frame;
    if (c.spawned == 1) {
      const auto& s = g.effectList->back();
      EXPECT_EQ(s->type, BULLET_EFFECT_FLASHS);
      EXPECT_EQ(s->animType, ANIM_EFFECT_FLASHS);
      EXPECT_EQ(s->color.g, 1.0f);
      EXPECT_EQ(s->color.r, 0.75f);  // the first bomb is a BULLET_BOMB
      EXPECT_FALSE(s->isdead);
    }
  }
}

// Point-blank bonus of the option lasers (box 10 x 20, r = 5).
TEST_F(ActorRecordTest, PointBlankCountsAndDropsAnItemAt70) {
  Game& g = Game::Instance();
  auto player = std::make_shared<PlayerOA>();
  g.player = player;
  AnimationInfo boxAnim = MakeAnim(0, 16, 16, 1, 1, true);
  boxAnim.collisions.push_back({0, 0, 10, 20});
  AnimationSetting::Instance().Register(3001, boxAnim);
  Option option;
  Bullet laser;
  laser.type = BULLET_SHOT_LASER;
  laser.parent = &option;
  Bullet orphan;  // a laser whose option is gone is skipped
  orphan.type = BULLET_SHOT_LASER;
  // Each case holds the option mode, the option's distance to the right of the enemy, the
  // point-blank count before and after, and the items dropped.
  struct Case {
    int32_t mode;
    float distance;
    int32_t before;
    int32_t after;
    size_t items;
  } cases[] = {
      {0, 13.9f, 0, 16, 0}, {0, 14.0f, 0, 9, 0},  {0, 22.9f, 0, 9, 0},  {0, 31.9f, 0, 4, 0},
      {0, 32.0f, 0, 0, 0},  {2, 22.9f, 0, 8, 0},  {2, 40.9f, 0, 4, 0},  {2, 58.9f, 0, 2, 0},
      {2, 59.0f, 0, 0, 0},  {0, 13.9f, 54, 0, 1}, {0, 13.9f, 69, 0, 1}, {0, 13.9f, 53, 69, 0},
  };
  // In mode 0, a distance of 13.9 adds 16, 14.0 to 22.9 adds 9, 31.9 adds 4 and 32.0 adds nothing.
  // Mode 2 gives 8, 4 and 2 out to 58.9 and nothing at 59.
  for (const Case& c : cases) {
    ClearActorList(*g.itemList);
    Bullet enemy;
    enemy.Reset();
    enemy.type = 300;
    enemy.SetAnimation(3001);
    enemy.x = 100;
    enemy.y = 100;
    option.x = 100 + c.distance;
    option.y = 100;
    player->optionMode = c.mode;
    player->pointBlankCount = c.before;
    enemy.hit = true;
    // The orphan comes first so the test shows it is passed over and only the parented laser
    // scores.
    enemy.hitters = {&orphan, &laser};
    enemy.hitBoxIndices = {0};
    enemy.frame = 1;  // no sparks
    enemy.PostUpdate();
    // From 53, a hit at 13.9 reaches 69 and drops nothing. From 54 or 69 the count reaches 70 or
    // more, one item drops and the count returns to 0.
    EXPECT_EQ(player->pointBlankCount, c.after) << c.mode << " " << c.distance;
    ASSERT_EQ(g.itemList->size(), c.items);
    if (c.items == 1) {
      const auto& item = g.itemList->front();
      EXPECT_EQ(item->type, BULLET_ITEM_POINT_S);
      EXPECT_EQ(item->animType, ANIM_ITEM_POINT_S);
      EXPECT_EQ(item->flag, 0);
      EXPECT_EQ(item->speed, 1.7f);
      EXPECT_EQ(item->poolKind, POOL_ITEM);
    }
  }
}

// A point-blank drop draws four numbers: the heading, one that nothing uses,
// then the two offsets. The unused draw still moves the generator on, so the
// next draw of the frame is the fifth.
TEST_F(ActorRecordTest, PointBlankDropDrawsFourNumbersAndUsesThe1st3rdAnd4th) {
  Game& g = Game::Instance();
  auto player = std::make_shared<PlayerOA>();
  g.player = player;
  AnimationInfo boxAnim = MakeAnim(0, 16, 16, 1, 1, true);
  boxAnim.collisions.push_back({4, -2, 10, 20});
  AnimationSetting::Instance().Register(3002, boxAnim);
  Option option;
  option.x = 100.0f;
  option.y = 60.0f;
  Bullet laser;
  laser.type = BULLET_SHOT_LASER;
  laser.parent = &option;
  // A boss type gives the item flag 2. An active bomb gives the second point animation and flag 1.
  struct Case {
    const char* name;
    BulletType type;
    bool bombActive;
    AnimationType anim;
    int32_t flag;
  } cases[] = {
      {"enemy", 300, false, ANIM_ITEM_POINT_S, 0},
      {"boss", 0x180, false, ANIM_ITEM_POINT_S, 2},
      {"enemy while a bomb is active", 300, true, ANIM_ITEM_POINT_S2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearActorList(*g.itemList);
    ClearActorList(*g.bombList);
    if (c.bombActive) SpawnBomb(*g.bombList, BULLET_BOMB);
    Bullet enemy;
    enemy.Reset();
    enemy.type = c.type;
    enemy.SetAnimation(3002);
    enemy.x = 100.0f;
    enemy.y = 80.0f;
    enemy.hit = true;
    enemy.hitters = {&laser};
    enemy.hitBoxIndices = {0};
    enemy.frame = 1;  // no sparks
    player->optionMode = 0;
    // At 69, any bonus from this hit reaches 70, so every case drops exactly one item.
    player->pointBlankCount = 69;

    // Reseeding replays the same sequence, so PostUpdate's draws equal draws[0..3] and the next
    // draw equals draws[4].
    constexpr uint32_t kSeed = 4242;
    platform::SeedRandom(kSeed);
    int32_t draws[5];
    for (int32_t& d : draws) d = platform::Random();
    platform::SeedRandom(kSeed);
    enemy.PostUpdate();

    EXPECT_EQ(platform::RandomDrawCount(), 4u);
    EXPECT_EQ(platform::Random(), draws[4]);
    ASSERT_EQ(g.itemList->size(), 1u);
    const Bullet& item = *g.itemList->front();
    // The hit box's centre is (104, 78).
    EXPECT_EQ(item.angle, static_cast<float>(draws[0]) / 32767.0f * 360.0f);
    // The offsets span ±8 across and ±6.5 down from the centre: a draw of 0 puts x at 96, a draw
    // of 32767 puts it at 112.
    EXPECT_EQ(item.x, 104.0f + (static_cast<float>(draws[2]) / 32767.0f * 16.0f - 8.0f));
    EXPECT_EQ(item.y, 78.0f + (static_cast<float>(draws[3]) / 32767.0f * 13.0f - 6.5f));
    EXPECT_EQ(item.speed, 1.7f);
    EXPECT_EQ(item.animType, c.anim);
    EXPECT_EQ(item.flag, c.flag);
    EXPECT_EQ(player->pointBlankCount, 0);
  }
  // Clears the bomb left by the last case so that later tests start with no bomb active.
  ClearActorList(*g.bombList);
}

}  // namespace
