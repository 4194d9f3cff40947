/*
 * Exercises how a bullet moves and lives across frames, driven through Move, Update and PostUpdate
 * on actors spawned into the game's enemy list. Free motion along the heading comes first, then
 * timed speed and angle changes, parent syncing, ground scroll, the off-screen kill,
 * once-per-frame child updates, effect lifetime, draw angle and priority, and the aim angle. Each
 * test runs on the shared ActorTest fixture, so the game singleton must be set up before any
 * Spawn.
 */
#include "actor_fixture.h"

#include <cmath>

namespace {

using MotionTest = ActorTest;

// Spawns into the enemy list with a default type of 300 and an animation of -1, so most tests only
// give a position, a heading and a speed.
std::shared_ptr<Bullet> Spawn(float x, float y, float angle, float speed, BulletType type = 300,
                              AnimationType anim = -1) {
  return SpawnBullet(*Game::Instance().enemyList, type, anim, x, y, angle, speed);
}

// The rows show angle 90 moving +x, 0 moving -y and 180 moving +y. With accel 0.5 the first Move
// travels the old speed of 1, then speed becomes 1.5, so two steps reach 100 + 1 + 1.5 = 102.5.
TEST_F(MotionTest, FreeMotionAlongTheHeading) {
  struct Case {
    float angle, speed, accel;
    int steps;
    float x, y;
  } cases[] = {
      {90, 2, 0, 1, 102, 100},    {0, 2, 0, 1, 100, 98},         {180, 2, 0, 1, 100, 102},
      {90, 1, 0.5f, 1, 101, 100}, {90, 1, 0.5f, 2, 102.5f, 100},
  };
  for (const Case& c : cases) {
    auto a = Spawn(100, 100, c.angle, c.speed);
    a->accel = c.accel;
    for (int i = 0; i < c.steps; ++i) a->Move();
    EXPECT_NEAR(a->x, c.x, 1e-4) << c.angle;
    EXPECT_NEAR(a->y, c.y, 1e-4) << c.angle;
  }
}

// SpeedChange(0, 10, 5) raises speed by (10 - 0) / 5 = 2 before each move, so the steps are 2, 4,
// 6, 8 and 10. The sixth step stays at 10 because the duration has run down to 0.
TEST_F(MotionTest, LinearChangesStepTowardsTheirTarget) {
  auto a = Spawn(0, 0, 90, 0);
  a->SpeedChange(0, 10, 5);
  std::vector<float> used;
  for (int i = 0; i < 6; ++i) {
    const float x0 = a->x;
    a->Move();
    used.push_back(a->x - x0);
  }
  EXPECT_EQ(used, (std::vector<float>{2, 4, 6, 8, 10, 10}));
  EXPECT_EQ(a->speedChange.duration, 0);

  auto b = Spawn(0, 0, 10, 0);
  // Steps (50 - 10) / 4 = 10 degrees per Move, so one Move gives 20.
  b->AngleChange(50, 4);  // from the current angle
  b->Move();
  EXPECT_EQ(b->angle, 20.0f);
  b->AngleChange(0, 0);  // n <= 0 sets the record but never steps
  b->Move();
  EXPECT_EQ(b->angle, 20.0f);
}

// In SYNC_XY the position is the parent's plus the relative offset, (50 + 3, 60 - 4), and the
// bullet's own speed and accel do nothing.
TEST_F(MotionTest, ParentSyncAndGroundScroll) {
  Bullet parent;
  parent.x = 50;
  parent.y = 60;
  parent.angle = 45;
  auto xy = Spawn(0, 0, 0, 5);
  xy->syncParentPos = SYNC_XY;
  xy->relx = 3;
  xy->rely = -4;
  xy->accel = 1;
  xy->parent = &parent;
  xy->Move();
  EXPECT_EQ(xy->x, 53.0f);
  EXPECT_EQ(xy->y, 56.0f);
  EXPECT_EQ(xy->speed, 5.0f);  // no acceleration in sync modes

  // With relr 20 and angle 90, the sync puts the bullet 20 to +x of the parent at (50, 60).
  auto rt = Spawn(0, 0, 90, 0);
  rt->syncParentPos = SYNC_RT;
  rt->relr = 20;
  rt->parent = &parent;
  rt->Move();
  EXPECT_NEAR(rt->x, 70.0f, 1e-3);
  EXPECT_NEAR(rt->y, 60.0f, 1e-3);

  // In SYNC_RT with no parent the bullet stays still, even though its speed is 3.
  auto orphan = Spawn(7, 8, 90, 3);
  orphan->syncParentPos = SYNC_RT;
  orphan->Move();
  EXPECT_EQ(orphan->x, 7.0f);

  // A scroll speed of 1 at angle 0 moves land bullets one pixel toward +y each Move, and leaves
  // air bullets where they are.
  Game::Instance().scrollSpeed = 1;
  Game::Instance().scrollAngle = 0;
  LookupBulletSetting(3002).land = true;
  auto ground = Spawn(10, 10, 0, 0, 3002);
  auto air = Spawn(10, 10, 0, 0);
  EXPECT_EQ(ground->priority, PRIORITY_LAND);
  ground->Move();
  air->Move();
  EXPECT_NEAR(ground->y, 11.0f, 1e-5);
  EXPECT_EQ(air->y, 10.0f);
}

// The rows put the x bounds at -48 and 304 inclusive. A bullet 0.01 past either bound, or at y
// 288.5, dies unless noosdead is set, and dying clears explode and hit.
TEST_F(MotionTest, OffScreenRuleKillsUnlessNoosdead) {
  struct Case {
    float x, y;
    bool noosdead;
    bool dies;
  } cases[] = {
      {304.0f, 100, false, false},    {304.01f, 100, false, true}, {304.01f, 100, true, false},
      {-48.0f, -48.0f, false, false}, {100, 288.5f, false, true},  {-48.5f, 0, false, true},
  };
  for (const Case& c : cases) {
    auto a = Spawn(c.x, c.y, 0, 0);
    a->noosdead = c.noosdead;
    a->explode = true;
    a->hit = true;
    a->Update();
    EXPECT_EQ(a->isdead, c.dies) << c.x << "," << c.y;
    if (c.dies) {
      EXPECT_FALSE(a->explode || a->hit);
    }
  }
}

// The parent's Update moves its child, so the child's own Update in the same frame does not move
// it again. Once the child is dead, the parent's Update leaves it alone.
TEST_F(MotionTest, UpdateRunsOncePerFrameWithChildren) {
  auto p = Spawn(100, 100, 90, 1);
  auto c = Spawn(0, 0, 90, 1);
  p->SetChild(c.get());
  p->Update();
  c->Update();  // already updated through its parent
  EXPECT_EQ(c->x, 1.0f);
  p->PostUpdate();
  c->PostUpdate();
  c->isdead = true;
  p->Update();
  EXPECT_EQ(c->x, 1.0f);
}

// The non-looping effect is shown for 20 frames and dies on the next. The looping one lasts all 40
// frames, and the unregistered id 3012, after its loop flag is cleared, also dies.
TEST_F(MotionTest, EffectDiesWhenItsAnimationHasPlayedOut) {
  AnimationSetting::Instance().Register(3010, MakeAnim(0, 8, 8, 4, 5, false));
  AnimationSetting::Instance().Register(3011, MakeAnim(0, 8, 8, 4, 5, true));
  auto once = Spawn(100, 100, 0, 0, 1030, 3010);
  auto looping = Spawn(100, 100, 0, 0, 1030, 3011);
  auto unregistered = Spawn(100, 100, 0, 0, 1030, 3012);
  AnimationSetting::Instance().Get(3012).loop = false;
  unregistered->SetAnimation(3012);
  int livedFrames = 0;
  for (int f = 0; f < 40; ++f) {
    for (auto* a : {&once, &looping, &unregistered}) {
      if (!(*a)->isdead) (*a)->Update();
    }
    if (!once->isdead) livedFrames = f + 1;
    for (auto* a : {&once, &looping, &unregistered}) {
      if (!(*a)->isdead) (*a)->PostUpdate();
    }
  }
  EXPECT_EQ(livedFrames, 20);  // ticks 0..19 shown, dies seeing tick 20
  EXPECT_FALSE(looping->isdead);
  EXPECT_TRUE(unregistered->isdead);
}

// The first animation value turns the graphic: the filter comes on and drawAngle follows the 30
// degree heading. The second value alone leaves drawAngle at 0.
TEST_F(MotionTest, TurningGraphicsAndFixedPriorities) {
  auto turning = Spawn(100, 100, 30, 0, 300, 0x205 | 0x240);
  turning->Update();
  EXPECT_TRUE(turning->filter);
  EXPECT_EQ(turning->drawAngle, 30.0f);
  auto plain = Spawn(100, 100, 30, 0, 300, 0x240);
  plain->Update();
  EXPECT_EQ(plain->drawAngle, 0.0f);
  // Type 513 and BULLET_EFFECT_LIFE get the fixed priorities 15 and 18 on Update.
  auto item = Spawn(100, 100, 0, 0, 513);
  item->Update();
  EXPECT_EQ(item->priority, 15);
  auto life = Spawn(100, 100, 0, 0, BULLET_EFFECT_LIFE);
  life->Update();
  EXPECT_EQ(life->priority, 18);
}

// From (100, 100), a target straight at +y aims at 0, one at -x aims near 90, one at -y aims near
// 180 and one at +x aims near -90. A point 0.05 away on both axes falls in the dead zone.
TEST_F(MotionTest, AimAngles) {
  Bullet a;
  a.x = 100;
  a.y = 100;
  EXPECT_EQ(a.GetAimAngle(100, 200), 0.0f);
  EXPECT_FLOAT_EQ(a.GetAimAngle(0, 100), 89.999794f);
  EXPECT_EQ(a.GetAimAngle(0, 100), 89.999794f);
  EXPECT_EQ(a.GetAimAngle(100.05f, 99.95f), 0.0f);
  EXPECT_NEAR(a.GetAimAngle(100, 0), 179.9996f, 1e-3);
  EXPECT_NEAR(a.GetAimAngle(200, 100), -89.999794f, 1e-5);
}

// The aim gives 0 only while the point lies less than 0.1 from the actor on
// both axes; on the bound, or near on one axis only, it aims as usual.
TEST_F(MotionTest, AimDeadZoneIsUnderATenthOnBothAxes) {
  struct Case {
    float ax, ay, tx, ty;
    double degrees;
  } cases[] = {
      {0.0f, 0.0f, 0.09f, -0.09f, 0.0},     // inside on both axes
      {0.1f, 0.0f, 0.0f, 0.1f, 45.0},       // on the bound of both
      {0.0f, 0.0f, -0.05f, 0.2f, 14.036},   // near in x only
      {0.0f, 0.0f, -0.2f, 0.05f, 75.964},   // near in y only
      {0.0f, 0.0f, 0.0f, -0.2f, 179.9996},  // straight below the point
      {0.0f, 0.0f, 0.15f, 0.0f, -89.9998},  // straight left of it
  };
  // In the bound row the difference is (-0.1, 0.1), outside the zone, which gives 45 degrees.
  for (const Case& c : cases) {
    Bullet a;
    a.x = c.ax;
    a.y = c.ay;
    EXPECT_NEAR(a.GetAimAngle(c.tx, c.ty), c.degrees, 1e-3)
        << "(" << c.ax << ", " << c.ay << ") from (" << c.tx << ", " << c.ty << ")";
  }
}

// SetAnimation plus one PostUpdate brings animFrame to 1. After DoAnimation(true) two more
// PostUpdates leave it at -1, StopAnimation holds it there, and DoAnimation(false) sets animStep
// to 1.
TEST_F(MotionTest, AnimationCounters) {
  Bullet a;
  a.Reset();
  a.SetAnimation(3020);
  a.PostUpdate();
  EXPECT_EQ(a.animFrame, 1);
  a.DoAnimation(true);
  a.PostUpdate();
  a.PostUpdate();
  EXPECT_EQ(a.animFrame, -1);
  a.StopAnimation();
  a.PostUpdate();
  EXPECT_EQ(a.animFrame, -1);
  a.DoAnimation(false);
  EXPECT_EQ(a.animStep, 1);
}

}  // namespace
