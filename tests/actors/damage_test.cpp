// Damage: young actors off the play field are protected, hit points run down
// and an actor dies when they reach zero.
#include "actor_fixture.h"

#include <cstdint>
#include <limits>

namespace {

constexpr float kNotANumber = std::numeric_limits<float>::quiet_NaN();

// Counts the deaths that Damage causes.
class Mortal final : public Bullet {
 public:
  void Dead() override { ++deaths; }
  int deaths = 0;
};

TEST(Damage, YoungActorsOffTheFieldAreProtected) {
  const struct {
    int32_t frame;
    float x, y;
    int32_t lifeAfter;  // of 10, damaged by 5
  } cases[] = {
      {30, -3, 100, 10},          {30, 0, 100, 5},
      {30, 256, 240, 5},          {30, 0, 0, 5},
      {30, 256.01f, 100, 10},     {30, 100, -0.01f, 10},
      {30, 100, 240.01f, 10},     {59, -3, 100, 10},
      {60, -3, 100, 5},           {600, 1000, -1000, 5},
      {30, kNotANumber, 100, 10}, {60, kNotANumber, 100, 5},
  };
  for (const auto& c : cases) {
    Mortal a;
    a.frame = c.frame;
    a.x = c.x;
    a.y = c.y;
    a.typeSetting.life = 10;
    a.Damage(5);
    EXPECT_EQ(a.typeSetting.life, c.lifeAfter) << c.frame << " " << c.x << "," << c.y;
    EXPECT_EQ(a.deaths, 0);
  }
}

TEST(Damage, DiesWhenLifeReachesZero) {
  const struct {
    const char* name;
    bool isdead;
    int32_t life, damage, lifeAfter, deaths;
  } cases[] = {
      {"1 by 1", false, 1, 1, 0, 1},
      {"0 by 0", false, 0, 0, 0, 1},
      {"5 by 3", false, 5, 3, 2, 0},
      {"below zero", false, 1, 4, -3, 1},
      {"negative damage heals", false, 5, -3, 8, 0},
      {"healed but still at or below zero", false, -3, -2, -1, 1},
      // Damage does not look at isdead; the passes skip dead actors.
      {"already dead", true, 2, 2, 0, 1},
      // Hit points wrap in 32 bits, whatever a script set.
      {"the lowest damage", false, 0, INT32_MIN, INT32_MIN, 1},
      {"the lowest damage wraps a positive life below zero", false, 5, INT32_MIN, INT32_MIN + 5, 1},
      {"the highest damage wraps a negative life above zero", false, -2, INT32_MAX, INT32_MAX, 0},
      {"healing wraps the highest life below zero", false, INT32_MAX, -1, INT32_MIN, 1},
  };
  for (const auto& c : cases) {
    Mortal a;
    a.frame = 100;
    a.isdead = c.isdead;
    a.typeSetting.life = c.life;
    a.Damage(c.damage);
    EXPECT_EQ(a.typeSetting.life, c.lifeAfter) << c.name;
    EXPECT_EQ(a.deaths, c.deaths) << c.name;
  }
}

using DamageDeathTest = ActorTest;

TEST_F(DamageDeathTest, APooledActorDamagedToZeroIsDead) {
  StoreBulletSetting(3620, BulletSetting(3, 0, 0, 1, false, ""));
  std::shared_ptr<Bullet> a =
      SpawnBullet(*Game::Instance().enemyBulletList, 3620, 5, 100, 100, 0, 0);
  ASSERT_TRUE(a);
  a->Damage(2);
  EXPECT_FALSE(a->isdead);
  a->Damage(1);
  EXPECT_TRUE(a->isdead);
}

}  // namespace
