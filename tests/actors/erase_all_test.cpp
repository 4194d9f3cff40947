// Clearing the screen: every erasable enemy bullet vanishes and raises the
// ratio with its pop-up, static lasers are cut back and stay; every enemy but
// the bosses, the dead and those without an animation explodes.
#include <memory>
#include <vector>

#include "actor_fixture.h"
#include "actors/erase_all.h"

namespace {

// Effects of this type in the effect list are the vanish marks EraseAllBullet leaves, one per
// erased bullet.
constexpr BulletType kVanish = 1051;
constexpr AnimationType kYellowBullet = 0x200 | 576;
constexpr AnimationType kRedBullet = 0x200 | 640;
constexpr AnimationType kBlueLaser = 710;  // colour block 704

// Resets the Game singleton's ratio, pop-ups, achievements and unlock queue before and after each
// test, so counts such as three pop-ups or one unlock entry come only from the test's own erase.
class EraseAllTest : public ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    Game& g = Game::Instance();
    g.ratio = 1;
    g.replaying = 0;
    g.scorePopups.clear();
    g.achievements = std::make_shared<Achievement>();
    g.unlockQueue.clear();
  }
  void TearDown() override {
    Game& g = Game::Instance();
    g.achievements.reset();
    g.unlockQueue.clear();
    g.scorePopups.clear();
    g.ratio = 1;
    ActorTest::TearDown();
  }
  Game& game() { return Game::Instance(); }
  // Each enemy bullet starts at y 20, heading 30 at speed 2.5, so its pop-up is expected at y 20
  // and angle 30.
  std::shared_ptr<Bullet> EnemyBullet(AnimationType anim, float x) {
    return SpawnBullet(*game().enemyBulletList, 0, anim, x, 20.0f, 30.0f, 2.5f);
  }
  // The laser heads 45 at speed 5 and is set part-grown to 40, so a cut of its length is visible
  // afterwards.
  std::shared_ptr<BulletLaser> Laser(int32_t mode, float x) {
    auto l = SpawnLaser(*game().enemyBulletList, 0, kBlueLaser, x, 20.0f, 45.0f, 5.0f, 8.0f, 64.0f);
    l->laserMode = mode;
    l->curLength = 40.0f;
    return l;
  }
  std::vector<Bullet*> Vanished() {
    std::vector<Bullet*> out;
    for (const auto& e : *game().effectList) {
      if (e->type == kVanish) out.push_back(e.get());
    }
    return out;
  }
};

// From ratio 1, the yellow bullet, the red bullet and the growing laser are erased in list order,
// raising the ratio to 2, 3 and 4; each pop-up shows the ratio just reached, and the dead bullet,
// the bare one and the static laser make none.
TEST_F(EraseAllTest, ThreeErasedBulletsRaiseTheRatioByThreeAndSpareTheRest) {
  auto yellow = EnemyBullet(kYellowBullet, 10.0f);
  auto fixed = Laser(BulletLaser::kLaserStatic, 20.0f);
  auto dead = EnemyBullet(kYellowBullet, 30.0f);
  dead->isdead = true;
  auto bare = EnemyBullet(ANIM_NONE, 40.0f);
  auto red = EnemyBullet(kRedBullet, 50.0f);
  auto growing = Laser(BulletLaser::kLaser1, 60.0f);

  EraseAllBullet();

  EXPECT_EQ(game().ratio, 4);
  ASSERT_EQ(game().scorePopups.size(), 3u);
  const float xs[] = {10.0f, 50.0f, 60.0f};
  const float angles[] = {30.0f, 30.0f, 45.0f};
  // Pop-up speed is a fifth of the bullet's: 2.5 gives 0.5 and the laser's 5 gives 1.0.
  const float speeds[] = {0.5f, 0.5f, 1.0f};
  for (int32_t i = 0; i < 3; ++i) {
    const ScorePopupRequest& p = game().scorePopups[static_cast<size_t>(i)];
    EXPECT_EQ(p.value, 2 + i);
    EXPECT_EQ(p.x, xs[i]);
    EXPECT_EQ(p.y, 20.0f);
    EXPECT_EQ(p.angle, angles[i]);
    EXPECT_EQ(p.speed, speeds[i]);
    EXPECT_EQ(p.actorType, BULLET_EFFECT_RATIOTEXT);
  }
  EXPECT_TRUE(yellow->isdead);
  EXPECT_TRUE(red->isdead);
  EXPECT_TRUE(growing->isdead);
  // The static laser survives, its length cut from 40 to 0.5.
  EXPECT_FALSE(fixed->isdead);
  EXPECT_EQ(fixed->curLength, 0.5f);
  EXPECT_FALSE(bare->isdead);

  // One vanish effect per erased bullet, coloured by its colour block, with
  // the erase's flag.
  const auto vanished = Vanished();
  ASSERT_EQ(vanished.size(), 3u);
  const AnimationType colours[] = {82, 83, 84};
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(vanished[static_cast<size_t>(i)]->animType, colours[i]);
    EXPECT_EQ(vanished[static_cast<size_t>(i)]->x, xs[i]);
    EXPECT_EQ(vanished[static_cast<size_t>(i)]->flag, 4);
  }
  EXPECT_EQ(std::vector<int32_t>(game().unlockQueue.begin(), game().unlockQueue.end()),
            std::vector<int32_t>{36});
}

// Cases: from 0, the first bullet lifts the ratio to 1 with no pop-up and the second lifts it to
// 2; from 63, the first reaches 64 and the second stays there but still shows 64; from 100, one
// bullet brings it to 64; with no bullets, a ratio of 1 is left alone.
TEST_F(EraseAllTest, TheRatioStopsAt64AndShowsNoPopupAtOne) {
  const struct {
    int32_t ratio;
    int32_t bullets;
    int32_t after;
    std::vector<int32_t> popups;
  } kCases[] = {
      {0, 2, 2, {2}},
      {63, 2, 64, {64, 64}},
      {100, 1, 64, {64}},
      {1, 0, 1, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.ratio);
    // Empties the enemy bullet list between cases, so bullets spawned for an earlier ratio are not
    // erased again.
    ClearActorList(*game().enemyBulletList);
    game().scorePopups.clear();
    game().ratio = c.ratio;
    for (int32_t i = 0; i < c.bullets; ++i) EnemyBullet(kYellowBullet, 0.0f);
    EraseAllBullet();
    EXPECT_EQ(game().ratio, c.after);
    std::vector<int32_t> popups;
    for (const auto& p : game().scorePopups) popups.push_back(p.value);
    EXPECT_EQ(popups, c.popups);
  }
}

TEST_F(EraseAllTest, EnemiesExplodeExceptBossesTheDeadAndTheBare) {
  const struct {
    BulletType type;
    AnimationType anim;
    bool dead;
    bool erased;
  } kCases[] = {
      {0x101, 0, false, true},  {0x100, 0, false, true},          {0x181, 0, false, false},
      {0x180, 0, false, false}, {0x101, ANIM_NONE, false, false}, {0x101, 0, true, false},
      {0x0, 0, false, true},  // any actor in the enemy list that is not a boss
  };
  // Each row spawns one enemy; erased says whether EraseAllEnemy makes it explode and die,
  // expected only for 0x101, 0x100 and 0x0.
  std::vector<std::shared_ptr<Bullet>> enemies;
  for (const auto& c : kCases) {
    auto e = SpawnBullet(*game().enemyList, c.type, c.anim, 0.0f, 0.0f, 0.0f, 0.0f);
    e->isdead = c.dead;
    enemies.push_back(e);
  }
  auto bullet = EnemyBullet(kYellowBullet, 0.0f);

  EraseAllEnemy();

  for (size_t i = 0; i < enemies.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(enemies[i]->explode, kCases[i].erased);
    // An actor that started dead stays dead without exploding.
    EXPECT_EQ(enemies[i]->isdead, kCases[i].erased || kCases[i].dead);
  }
  // Erasing enemies leaves enemy bullets alive and the ratio at 1.
  EXPECT_FALSE(bullet->isdead);
  EXPECT_EQ(game().ratio, 1);
  // Each erased enemy exploded: one large flash apiece.
  int32_t flashes = 0;
  for (const auto& e : *game().effectList) flashes += e->type == 1056 ? 1 : 0;
  EXPECT_EQ(flashes, 3);
}

}  // namespace
