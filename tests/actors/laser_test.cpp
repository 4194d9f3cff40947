// Lasers: the fresh record, growth and travel, the outline, fading and
// lifetime, static lasers riding their parent and cut at the nearest hit,
// death off screen, hits on enemies, the player and other lasers, and the
// quads they draw.
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "actor_fixture.h"
#include "actors/actor_classes.h"
#include "actors/player.h"

namespace {

using Selene::Point2DF;

constexpr BulletType kLaserType = 0x41;
constexpr BulletType kLaserTarget = 0x101;
constexpr AnimationType kAnimBox = 3720;     // one 8 x 8 box
constexpr AnimationType kAnimWide = 3721;    // one 20 x 8 box
constexpr AnimationType kAnimSprite = 3722;  // two frames, no boxes
constexpr AnimationType kAnimNoFrames = 3723;
constexpr int32_t kEnemyLife = 100000;
constexpr int32_t kLaserLife = 50;

class LaserTestPlayer final : public Player {
 public:
  void Fire() override {}
};

class LaserTest : public ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    AnimationSetting& anims = AnimationSetting::Instance();
    savedPlayerAnim_ = anims.Get(ANIM_PLAYER);
    AnimationInfo box = MakeAnim(0, 8, 8, 1, 1, true);
    box.collisions = {Selene::RectF{0, 0, 8, 8}};
    anims.Register(kAnimBox, box);
    anims.Register(ANIM_PLAYER, box);
    AnimationInfo wide = MakeAnim(0, 20, 8, 1, 1, true);
    wide.collisions = {Selene::RectF{0, 0, 20, 8}};
    anims.Register(kAnimWide, wide);
    AnimationInfo sprite = MakeAnim(2, 16, 32, 2, 3, true);
    sprite.x = 64.0f;
    anims.Register(kAnimSprite, sprite);
    anims.Register(kAnimNoFrames, MakeAnim(2, 16, 32, 0, 0, true));
    savedSettings_ = {LookupBulletSetting(kLaserType), LookupBulletSetting(kLaserTarget)};
    StoreBulletSetting(kLaserType, BulletSetting(kLaserLife, 0, 0, 1, false, ""));
    StoreBulletSetting(kLaserTarget, BulletSetting(kEnemyLife, 0, 0, 1, false, ""));
  }
  void TearDown() override {
    AnimationSetting::Instance().Register(ANIM_PLAYER, savedPlayerAnim_);
    StoreBulletSetting(kLaserType, savedSettings_[0]);
    StoreBulletSetting(kLaserTarget, savedSettings_[1]);
    ActorTest::TearDown();
    EXPECT_EQ(ActorPools::Instance().lasers.index(), -1);
  }

  // A laser of `mode` with its base at (x, y), pointing at `drawAngle` and
  // moving along `angle`.
  static BulletLaser& Laser(int32_t mode, float x, float y, float drawAngle, float speed,
                            float width, float length, float angle = 0.0f,
                            AnimationType anim = kAnimSprite) {
    auto l = SpawnLaser(*Game::Instance().enemyBulletList, kLaserType, anim, x, y, angle, speed,
                        width, length);
    l->laserMode = mode;
    l->drawAngle = drawAngle;
    return *l;
  }
  // A laser already at its full length that stays put, outline built.
  static BulletLaser& StandingLaser(int32_t mode, float x, float y, float drawAngle, float width,
                                    float length) {
    BulletLaser& l = Laser(mode, x, y, drawAngle, 0.0f, width, length);
    l.curLength = length;
    l.Update();
    return l;
  }
  static Bullet& Enemy(float x, float y, AnimationType anim = kAnimBox) {
    auto e = SpawnBullet(*Game::Instance().enemyList, kLaserTarget, anim, x, y, 0.0f, 0.0f);
    e->frame = 100;  // old enough to take damage
    return *e;
  }
  // The laser's frame as the stage runs it: update, hits on enemies, post-update.
  static void Frame(BulletLaser& l) {
    l.Update();
    if (!l.isdead) l.HitEnemies();
    l.PostUpdate();
  }

 private:
  AnimationInfo savedPlayerAnim_;
  std::vector<BulletSetting> savedSettings_;
};

// Corners and rectangles as plain numbers, to compare and print.
std::array<float, 8> Flat(const std::array<Point2DF, 4>& q) {
  return {q[0].x, q[0].y, q[1].x, q[1].y, q[2].x, q[2].y, q[3].x, q[3].y};
}
std::array<float, 4> Flat(const Selene::RectF& r) { return {r.x, r.y, r.w, r.h}; }
// The corners a quad draw takes from `q`: far end first.
std::array<float, 8> Drawn(const BulletLaser::Quad& q) { return Flat({q[1], q[3], q[0], q[2]}); }

void ExpectQuadNear(const BulletLaser::Quad& q, const std::array<Point2DF, 4>& want,
                    const std::string& what) {
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(q[i].x, want[i].x, 1e-3) << what << " corner " << i;
    EXPECT_NEAR(q[i].y, want[i].y, 1e-3) << what << " corner " << i;
  }
}

TEST_F(LaserTest, ResetLeavesAFreshRecordOffTheField) {
  BulletLaser& l = Laser(BulletLaser::kLaserStatic, 10, 20, 30, 4, 6, 100);
  l.fading = true;
  l.fadeCount = 3;
  l.lifetime = 7;
  l.curLength = 40;
  l.hasNearestHit = true;
  l.SetLaserColor(710);  // its last user's blue must not stay
  l.Update();
  l.Reset();
  // The red cells, whatever colour the laser had; the animation type stays
  // the reset's (a type's init may read it).
  EXPECT_EQ(Flat(l.glowRect), (std::array<float, 4>{23, 6, 20, 20}));
  EXPECT_EQ(Flat(l.bodyRect), (std::array<float, 4>{124, 27, 19, 18}));
  EXPECT_EQ(Flat(l.headRect), (std::array<float, 4>{124, 27, 19, 12}));
  EXPECT_EQ(l.animType, -1);
  const BulletLaser::Quad off{{{-91, -90}, {-91, -91}, {-90, -90}, {-90, -91}}};
  EXPECT_EQ(Flat(l.bodyQuad), Flat(off));
  EXPECT_EQ(Flat(l.headQuad), Flat(off));
  EXPECT_EQ(Flat(l.hitQuad), Flat(off));
  EXPECT_EQ(l.typeSetting.life, 6553500);
  EXPECT_EQ(l.laserMode, BulletLaser::kLaser1);
  EXPECT_EQ(l.fadeCount, 30);
  EXPECT_FALSE(l.fading);
  EXPECT_EQ(l.lifetime, -1);
  EXPECT_EQ(l.curLength, 0.0f);
  EXPECT_FALSE(l.hasNearestHit);
}

TEST_F(LaserTest, DamageDependsOnThePlayerAtReset) {
  struct Case {
    const char* name;
    int32_t variant;  // -1: no player
    int32_t damage;
  };
  for (const Case& c : {Case{"no player", -1, 60}, {"TYPE-A", 0, 60}, {"TYPE-B", 1, 90}}) {
    SCOPED_TRACE(c.name);
    Game& g = Game::Instance();
    g.player.reset();
    if (c.variant >= 0) {
      g.player = std::make_shared<LaserTestPlayer>();
      g.player->playerVariant = c.variant;
    }
    BulletLaser& l = StandingLaser(BulletLaser::kLaser1, 100, 200, 0, 10, 100);
    Bullet& near = Enemy(100, 180);
    Bullet& far = Enemy(100, 130);  // pierced: hit as well
    Bullet& aside = Enemy(140, 150);
    EXPECT_TRUE(l.HitEnemies());
    EXPECT_EQ(near.typeSetting.life, kEnemyLife - c.damage);
    EXPECT_EQ(far.typeSetting.life, kEnemyLife - c.damage);
    EXPECT_EQ(aside.typeSetting.life, kEnemyLife);
    EXPECT_EQ(l.hitters, (std::vector<Bullet*>{&near, &far}));
    EXPECT_EQ(near.hitters, (std::vector<Bullet*>{&l}));
    EXPECT_TRUE(l.hit && near.hit && !aside.hit);
    EXPECT_EQ(near.flashCount, 16);
    ClearActorList(*g.enemyList);
    ClearActorList(*g.enemyBulletList);
  }
}

TEST_F(LaserTest, EnemiesThatCannotBeHitAreSkipped) {
  BulletLaser& l = StandingLaser(BulletLaser::kLaser1, 100, 200, 0, 10, 100);
  Bullet& dead = Enemy(100, 180);
  dead.isdead = true;
  Bullet& untouchable = Enemy(100, 160);
  untouchable.tr = true;
  Bullet& ground = Enemy(100, 140);
  ground.typeSetting.land = true;
  EXPECT_TRUE(l.HitEnemies());
  EXPECT_EQ(dead.typeSetting.life, kEnemyLife);
  EXPECT_EQ(untouchable.typeSetting.life, kEnemyLife);
  EXPECT_EQ(ground.typeSetting.life, kEnemyLife - 60);
  EXPECT_EQ(l.hitters, (std::vector<Bullet*>{&ground}));
}

// A straight laser grows by its speed at its base (the last step overshoots
// by half a pixel), then travels whole along its heading.
TEST_F(LaserTest, StraightLaserGrowsThenTravels) {
  BulletLaser& l = Laser(BulletLaser::kLaser1, 100, 200, 0, 10, 4, 25);
  const float lengths[] = {10, 20, 25.5f, 25.5f, 25.5f};
  const float ys[] = {200, 200, 200, 190, 180};
  for (int i = 0; i < 5; ++i) {
    Frame(l);
    EXPECT_EQ(l.curLength, lengths[i]) << i;
    EXPECT_EQ(l.y, ys[i]) << i;
    // The outline never passes the target length.
    EXPECT_NEAR(l.bodyQuad[0].y - l.bodyQuad[1].y, std::min(lengths[i], 25.0f), 1e-4) << i;
  }
  EXPECT_EQ(l.typeSetting.life, 6553500);
}

TEST_F(LaserTest, OutlineCornersByAngle) {
  struct Case {
    float angle;
    std::array<Point2DF, 4> body, hit, head;
  };
  // Base (100, 100), half-width 10 (6 for the hit outline), length 50.
  const float h = 7.0710678f, k = 4.2426407f, e = 35.355339f, g = 16.970563f;
  const Case cases[] = {
      {0,
       {{{90, 100}, {90, 50}, {110, 100}, {110, 50}}},
       {{{94, 100}, {94, 50}, {106, 100}, {106, 50}}},
       {{{90, 50}, {90, 26}, {110, 50}, {110, 26}}}},
      {90,
       {{{100, 90}, {150, 90}, {100, 110}, {150, 110}}},
       {{{100, 94}, {150, 94}, {100, 106}, {150, 106}}},
       {{{150, 90}, {174, 90}, {150, 110}, {174, 110}}}},
      {45,
       {{{100 - h, 100 - h},
         {100 - h + e, 100 - h - e},
         {100 + h, 100 + h},
         {100 + h + e, 100 + h - e}}},
       {{{100 - k, 100 - k},
         {100 - k + e, 100 - k - e},
         {100 + k, 100 + k},
         {100 + k + e, 100 + k - e}}},
       {{{100 - h + e, 100 - h - e},
         {100 - h + e + g, 100 - h - e - g},
         {100 + h + e, 100 + h - e},
         {100 + h + e + g, 100 + h - e - g}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    BulletLaser& l = StandingLaser(BulletLaser::kLaserStatic, 100, 100, c.angle, 10, 50);
    EXPECT_EQ(l.laserAngle, c.angle);
    ExpectQuadNear(l.bodyQuad, c.body, "body");
    ExpectQuadNear(l.hitQuad, c.hit, "hit");
    ExpectQuadNear(l.headQuad, c.head, "head");
    ClearActorList(*Game::Instance().enemyBulletList);
  }
  // Pi is 3.1416 and the cosine single precision: at 90 degrees the beam
  // leans down by 50 * 3.62e-6.
  BulletLaser& l = StandingLaser(BulletLaser::kLaser1, 100, 100, 90, 10, 50);
  EXPECT_NEAR(l.bodyQuad[1].y, 90.000181f, 4e-6);
  // A sprite laser collides over its full width.
  BulletLaser& s = StandingLaser(BulletLaser::kLaserSprite, 100, 100, 0, 10, 50);
  EXPECT_EQ(Flat(s.hitQuad), Flat(s.bodyQuad));
}

// FadeOut at half-width 8: 31 updates, widths 8 * t / 30 for t = 30..0, no
// hit from fade count 14 on, dead in the 31st.
TEST_F(LaserTest, FadeOutShrinksAndStopsHitting) {
  BulletLaser& l = StandingLaser(BulletLaser::kLaser1, 100, 200, 0, 8, 100);
  Bullet& target = Enemy(100, 150);
  l.FadeOut();
  for (int32_t n = 1; n <= 30; ++n) {
    l.Update();
    ASSERT_FALSE(l.isdead) << n;
    EXPECT_FLOAT_EQ(l.width, 8.0f * static_cast<float>(31 - n) / 30.0f) << n;
    EXPECT_EQ(l.fadeCount, 30 - n);
    EXPECT_EQ(l.HitTest(&target), n <= 15) << n;
    l.PostUpdate();
  }
  l.Update();
  EXPECT_EQ(l.width, 0.0f);
  EXPECT_TRUE(l.isdead);
}

TEST_F(LaserTest, LifetimeStartsTheFade) {
  BulletLaser& l = Laser(BulletLaser::kLaser1, 100, 200, 0, 2, 8, 100);
  l.lifetime = 10;
  for (int32_t n = 0; n < 10; ++n) Frame(l);
  EXPECT_EQ(l.lifetime, 0);
  EXPECT_FALSE(l.fading);
  EXPECT_EQ(l.fadeCount, 30);
  l.Update();
  EXPECT_TRUE(l.fading);
  EXPECT_EQ(l.fadeCount, 29);
}

// Sprite lasers never fade and keep their type's life; the other modes refill
// theirs every update and survive any damage.
TEST_F(LaserTest, SpriteLaserIgnoresFadingAndCanBeKilled) {
  BulletLaser& s = Laser(BulletLaser::kLaserSprite, 100, 200, 0, 0, 8, 40);
  s.FadeOut();
  s.lifetime = 1;
  for (int32_t n = 0; n < 40; ++n) Frame(s);
  EXPECT_FALSE(s.isdead);
  EXPECT_EQ(s.fadeCount, 30);
  EXPECT_EQ(s.width, 8.0f);
  EXPECT_EQ(s.curLength, 40.0f);
  EXPECT_EQ(s.frame, 40);

  struct Case {
    int32_t mode;
    bool dies;
  };
  for (const Case& c : {Case{BulletLaser::kLaser1, false},
                        {BulletLaser::kLaserStatic, false},
                        {BulletLaser::kLaserSprite, true}}) {
    SCOPED_TRACE(c.mode);
    Bullet parent;
    parent.x = 100;
    parent.y = 100;
    BulletLaser& l = Laser(c.mode, 100, 100, 0, 0, 8, 40);
    parent.SetChild(&l);
    l.Update();
    l.Damage(kLaserLife * 2);
    EXPECT_EQ(l.isdead, c.dies);
    parent.children.clear();
  }
}

// The base rides with its parent; the first update after linking adds no
// movement. A straight laser follows only while growing.
TEST_F(LaserTest, BaseFollowsTheParent) {
  Bullet parent;
  parent.x = 100;
  parent.y = 200;
  BulletLaser& l = Laser(BulletLaser::kLaserStatic, 100, 190, 0, 1, 8, 100);
  l.lastParentX = 50;  // stale: linking takes the parent's place
  parent.SetChild(&l);
  Frame(l);
  EXPECT_EQ(l.x, 100.0f);
  parent.x = 103;
  parent.y = 195;
  Frame(l);
  EXPECT_EQ(l.x, 103.0f);
  EXPECT_EQ(l.y, 185.0f);
  EXPECT_EQ(l.bodyQuad[0].x, 95.0f);
  Frame(l);  // the parent stood still
  EXPECT_EQ(l.x, 103.0f);

  BulletLaser& grown = StandingLaser(BulletLaser::kLaser1, 50, 190, 0, 8, 100);
  parent.SetChild(&grown);
  parent.x += 10;
  Frame(grown);
  EXPECT_EQ(grown.x, 50.0f);
  parent.children.clear();
}

TEST_F(LaserTest, StaticLaserFadesWithoutParentOrWhenThePlayerDies) {
  struct Case {
    const char* name;
    bool hasParent;
    PoolKind parentKind;
    int32_t playerState;
    bool fades;
  };
  const Case cases[] = {
      {"no parent", false, POOL_BULLET, Player::kStateNormal, false},
      {"option, player alive", true, POOL_OPTION, Player::kStateNormal, false},
      {"option, player dying", true, POOL_OPTION, Player::kStateDeadEffect, true},
      {"plain parent, player dying", true, POOL_BULLET, Player::kStateDeadEffect, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto player = std::make_shared<LaserTestPlayer>();
    player->state = c.playerState;
    Game::Instance().player = player;
    Bullet parent;
    parent.poolKind = c.parentKind;
    BulletLaser& l = Laser(BulletLaser::kLaserStatic, 100, 200, 0, 1, 8, 100);
    if (c.hasParent) parent.SetChild(&l);
    l.Update();
    EXPECT_EQ(l.fading, !c.hasParent || c.fades);
    parent.children.clear();
    ClearActorList(*Game::Instance().enemyBulletList);
  }
}

// A static laser stops at the nearest point where its edges crossed a box,
// less its speed, and grows again by its speed once nothing blocks it.
TEST_F(LaserTest, StaticLaserIsCutAtTheNearestHitAndRegrows) {
  Bullet parent;
  parent.x = 100;
  parent.y = 200;
  BulletLaser& l = Laser(BulletLaser::kLaserStatic, 100, 200, 0, 8, 10, 300);
  parent.SetChild(&l);
  Bullet& enemy = Enemy(100, 120, kAnimWide);  // bottom side at y 124, 76 above the base
  for (int32_t n = 1; n <= 9; ++n) Frame(l);
  EXPECT_EQ(l.curLength, 72.0f);
  EXPECT_EQ(enemy.typeSetting.life, kEnemyLife);

  l.Update();
  ASSERT_TRUE(l.HitEnemies());
  // The edges (x 94 and 106) cross the box's top and bottom lines.
  ASSERT_EQ(enemy.laserHitPoints.size(), 4u);
  EXPECT_NEAR(enemy.laserHitPoints[1].x, 94.0f, 1e-4);
  EXPECT_NEAR(enemy.laserHitPoints[1].y, 124.0f, 1e-4);
  EXPECT_TRUE(l.hasNearestHit);
  // (94, 124) replaced the farther (94, 116); (106, 124), as near, did not replace it.
  EXPECT_NEAR(l.nearestHitX, 94.0f, 1e-4);
  EXPECT_NEAR(l.nearestHitY, 124.0f, 1e-4);
  l.PostUpdate();
  const float cut = std::sqrt(6.0f * 6.0f + 76.0f * 76.0f) - 8.0f;
  EXPECT_FLOAT_EQ(l.curLength, cut);
  EXPECT_FALSE(l.hasNearestHit);
  EXPECT_EQ(l.nearestHitX, 99999.0f);

  for (int32_t n = 0; n < 5; ++n) Frame(l);  // held at the enemy
  EXPECT_FLOAT_EQ(l.curLength, cut);
  EXPECT_EQ(enemy.typeSetting.life, kEnemyLife - 6 * 60);

  enemy.isdead = true;
  for (int32_t n = 1; n <= 3; ++n) {
    Frame(l);
    EXPECT_FLOAT_EQ(l.curLength, cut + 8.0f * static_cast<float>(n));
  }
  parent.children.clear();
}

// The base off screen kills the laser even with its far end inside.
TEST_F(LaserTest, BaseOffScreenDiesUnlessNoosdead) {
  for (bool noosdead : {false, true}) {
    SCOPED_TRACE(noosdead);
    // Moving up past the top edge while pointing down into the field.
    BulletLaser& l = StandingLaser(BulletLaser::kLaser1, 100, -40, 180, 8, 100);
    l.speed = 10;
    l.noosdead = noosdead;
    Frame(l);
    EXPECT_EQ(l.y, -50.0f);
    EXPECT_EQ(l.isdead, !noosdead);
    ClearActorList(*Game::Instance().enemyBulletList);
  }
}

TEST_F(LaserTest, PlayerIsHitByALaserCrossingIt) {
  auto player = std::make_shared<LaserTestPlayer>();
  Game::Instance().player = player;
  player->Reset();
  player->x = 100;
  player->y = 150;
  BulletLaser& l = StandingLaser(BulletLaser::kLaser1, 140, 150, 270, 10, 100);  // to the left
  EXPECT_TRUE(player->HitEnemyBullets());
  EXPECT_EQ(player->hitters, (std::vector<Bullet*>{&l}));
  EXPECT_EQ(player->hitBoxIndices, std::vector<int32_t>{0});

  player->hitters.clear();
  l.fadeCount = 14;
  EXPECT_FALSE(player->HitEnemyBullets());
  l.fadeCount = 30;
  player->y = 170;  // beside the beam's 6-pixel hit half-width
  EXPECT_FALSE(player->HitEnemyBullets());
}

// Laser against laser walks the edges 0-1, 1-3, 3-2 and the diagonal 2-1:
// a laser that crosses only the other's base edge is missed.
TEST_F(LaserTest, LaserAgainstLaser) {
  // Vertical beam: hit outline x 88..112, y 100..200.
  BulletLaser& a = StandingLaser(BulletLaser::kLaserStatic, 100, 200, 0, 20, 100);
  struct Case {
    const char* name;
    float x, y, angle, length;
    bool hit;
  };
  const Case cases[] = {
      {"across the beam", 60, 150, 90, 80, true},
      {"across the base edge only", 92, 205, 0, 10, false},
      {"beside the beam", 60, 150, 0, 80, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BulletLaser& b = StandingLaser(BulletLaser::kLaser1, c.x, c.y, c.angle, 2, c.length);
    a.hitBoxIndices.clear();
    a.hasNearestHit = false;
    EXPECT_EQ(b.HitTest(&a), c.hit);
    EXPECT_EQ(a.laserHitPoints.empty(), !c.hit);
    EXPECT_EQ(a.hitBoxIndices, c.hit ? std::vector<int32_t>{0} : std::vector<int32_t>{});
    EXPECT_EQ(b.hitBoxIndices, a.hitBoxIndices);
    // Only the static laser records a nearest hit; the tested one too.
    EXPECT_EQ(a.hasNearestHit, c.hit);
    EXPECT_FALSE(b.hasNearestHit);
    a.laserHitPoints.clear();
    b.isdead = true;
  }
  // The nearest crossing to the static laser's base: the horizontal beam's
  // lower edge (y 151.2) with the vertical beam's diagonal from (112, 200)
  // to (88, 100).
  BulletLaser& c = StandingLaser(BulletLaser::kLaser1, 60, 150, 90, 2, 80);
  a.hasNearestHit = false;
  ASSERT_TRUE(c.HitTest(&a));
  EXPECT_NEAR(a.nearestHitY, 151.2f, 1e-3);
  EXPECT_NEAR(a.nearestHitX, 100.288f, 1e-3);
  // The marks do not pile up frame after frame.
  for (int32_t n = 0; n < 3; ++n) {
    a.PostUpdate();
    c.PostUpdate();
    ASSERT_TRUE(c.HitTest(&a));
    EXPECT_EQ(a.hitBoxIndices.size(), 1u);
    EXPECT_EQ(c.hitBoxIndices.size(), 1u);
  }
  // A static tester records the crossing nearest its own base too: on the
  // vertical beam's left edge.
  BulletLaser& s = StandingLaser(BulletLaser::kLaserStatic, 60, 150, 90, 2, 80);
  ASSERT_TRUE(s.HitTest(&a));
  EXPECT_TRUE(s.hasNearestHit);
  EXPECT_NEAR(s.nearestHitX, 88.0f, 1e-3);

  a.fadeCount = 14;  // the target's fade plays no part
  EXPECT_TRUE(c.HitTest(&a));
  c.fadeCount = 14;  // a tester past half of its fade hits nothing
  EXPECT_FALSE(c.HitTest(&a));
}

TEST_F(LaserTest, StraightLaserDrawsItsBodyAdditively) {
  BulletLaser& l = StandingLaser(BulletLaser::kLaser1, 100, 200, 0, 10, 50);
  l.SetLaserColor(710);
  l.color.a = 0.5f;
  struct Case {
    int32_t frame;
    int32_t fadeCount;
    size_t passes;
    float alpha;
  };
  const Case cases[] = {
      {0, 30, 1, 0.5f * 0.68f},
      {2, 30, 2, 0.5f * 0.68f},
      {7, 30, 4, 0.5f * 0.68f},
      {8, 30, 1, 0.5f * 0.68f},
      {0, 10, 1, 0.5f * 0.5f * 0.5f * 10.0f / 30.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    sprites.calls.clear();
    l.frame = c.frame;
    l.fadeCount = c.fadeCount;
    l.Render();
    ASSERT_EQ(sprites.calls.size(), c.passes);
    for (const DrawCall& d : sprites.calls) {
      ASSERT_TRUE(d.quad);
      EXPECT_EQ(Flat(d.corners), Drawn(l.bodyQuad));
      EXPECT_EQ(Flat(d.src), Flat(l.bodyRect));
      EXPECT_EQ(d.texture, &tex2);
      EXPECT_EQ(d.blend, Selene::AB_ADD);
      EXPECT_EQ(d.filter, 1);
      EXPECT_EQ(d.priority, l.priority);
      for (const Selene::ColorF& col : d.colors) {
        EXPECT_EQ(col.r, 1.0f);
        EXPECT_FLOAT_EQ(col.a, c.alpha);
      }
    }
  }
}

TEST_F(LaserTest, StaticLaserDrawsBodyHeadAndGlow) {
  BulletLaser& l = StandingLaser(BulletLaser::kLaserStatic, 100, 200, 0, 5, 50);
  l.SetLaserColor(774);
  l.frame = 2;  // two passes
  l.Render();
  ASSERT_EQ(sprites.calls.size(), 6u);
  for (int i = 0; i < 2; ++i) {
    const DrawCall& body = sprites.calls[i];
    ASSERT_TRUE(body.quad);
    EXPECT_EQ(Flat(body.src), (std::array<float, 4>{162, 33, 19, 6}));
    EXPECT_EQ(Flat(body.corners), Drawn(l.bodyQuad));
    const DrawCall& head = sprites.calls[2 + i];
    ASSERT_TRUE(head.quad);
    EXPECT_EQ(Flat(head.src), Flat(l.headRect));
    EXPECT_EQ(Flat(head.corners), Drawn(l.headQuad));
    const DrawCall& glow = sprites.calls[4 + i];
    ASSERT_FALSE(glow.quad);
    // Side 5 * 1.2 / 5 * 0.9 * 20 = 21.6, centred on the base.
    EXPECT_FLOAT_EQ(glow.dst.w, 21.6f);
    EXPECT_FLOAT_EQ(glow.dst.x, 100.0f - 10.8f);
    EXPECT_FLOAT_EQ(glow.dst.y, 200.0f - 10.8f);
    EXPECT_EQ(Flat(glow.src), (std::array<float, 4>{63, 6, 20, 20}));
    EXPECT_EQ(glow.blend, Selene::AB_ADD);
    EXPECT_EQ(glow.texture, &tex2);
  }
}

TEST_F(LaserTest, SpriteLaserDrawsItsFrameOverTheOutline) {
  BulletLaser& l = StandingLaser(BulletLaser::kLaserSprite, 100, 200, 0, 8, 50);
  l.color.a = 0.25f;
  l.animFrame = 3;  // the second frame
  l.frame = 6;
  l.Render();
  ASSERT_EQ(sprites.calls.size(), 1u);
  const DrawCall& d = sprites.calls[0];
  ASSERT_TRUE(d.quad);
  EXPECT_EQ(Flat(d.src), (std::array<float, 4>{80, 0, 16, 32}));
  EXPECT_EQ(d.texture, &tex2);
  EXPECT_EQ(d.blend, Selene::AB_BLEND);
  EXPECT_EQ(d.colors[3].a, 0.25f);
  EXPECT_EQ(Flat(d.corners), Drawn(l.bodyQuad));

  // An animation with no frames draws nothing.
  sprites.calls.clear();
  BulletLaser& bare = Laser(BulletLaser::kLaserSprite, 100, 200, 0, 0, 8, 50, 0, kAnimNoFrames);
  bare.Update();
  bare.Render();
  EXPECT_TRUE(sprites.calls.empty());
}

}  // namespace
