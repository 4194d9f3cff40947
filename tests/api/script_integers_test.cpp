// Integers that scripts give the actors: each arrives by the binding's rule
// for an integer (rounded; NaN, the infinities and values beyond 32 bits as
// INT32_MIN), and the program advances and combines it in wrapping 32-bit
// arithmetic, which the sanitizer build checks for overflow.
#include <cstdint>
#include <string>

#include "actor_fixture.h"
#include "actors/last_created_bullet.h"

namespace {

constexpr BulletType kPlain = 0x1030;  // no category bits
constexpr AnimationType kLooping = 3100;
constexpr BulletType kEffect = 1030;
constexpr AnimationType kOnce = 3101;

using ScriptIntegersTest = ActorTest;

// `script` runs with `b`, a new live actor of life 10; then one end of frame.
TEST_F(ScriptIntegersTest, ActorCountersAndHitPointsWrap) {
  AnimationSetting::Instance().Register(kLooping, MakeAnim(0, 8, 8, 2, 3, true));
  StoreBulletSetting(kPlain, BulletSetting(10, 0, 0, 1, false, ""));
  const struct {
    const char* script;
    int32_t frame, animFrame, life;
    bool dead;
  } kCases[] = {
      {"b.frame = 2147483647", INT32_MIN, 1, 10, false},
      {"b.animFrame = 2147483647", 1, INT32_MIN, 10, false},
      {"b.animFrame = -2147483648; b:DoAnimation(true)", 1, INT32_MAX, 10, false},
      {"b:Damage(2.5)", 1, 1, 8, false},
      {"b:Damage(-2147483648)", 1, 1, INT32_MIN + 10, true},
      {"b:Damage(-1/0)", 1, 1, INT32_MIN + 10, true},
      {"b:Damage(1/0)", 1, 1, INT32_MIN + 10, true},
      {"b:Damage(0/0)", 1, 1, INT32_MIN + 10, true},
      {"b:Damage(2^31)", 1, 1, INT32_MIN + 10, true},
      {"b.life = -2; b:Damage(2147483647)", 1, 1, INT32_MAX, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.script);
    Run("Create(0, 4144, 3100, 100, 100, 0, 0); local b = _bullet(); " + std::string(c.script));
    Bullet* b = LastCreatedBullet;
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->type, kPlain);
    b->PostUpdate();
    EXPECT_EQ(b->frame, c.frame);
    EXPECT_EQ(b->animFrame, c.animFrame);
    EXPECT_EQ(b->typeSetting.life, c.life);
    EXPECT_EQ(b->isdead, c.dead);
    ClearActorList(*Game::Instance().enemyList);
  }
}

// `animWait` is the interval of the actor's animation: an effect has played
// out at interval x frames ticks, a product that wraps.
TEST_F(ScriptIntegersTest, AnEffectsAnimationLengthWraps) {
  AnimationSetting::Instance().Register(kOnce, MakeAnim(0, 8, 8, 65536, 1, false));
  const struct {
    const char* script;
    bool dead;
  } kCases[] = {
      {"b.animWait = 2", false},
      {"b.animWait = 65536", true},  // 2^32 ticks wrap to 0
      {"b.animWait = 65537; b.animFrame = 65535", false},
      {"b.animWait = 65537; b.animFrame = 65536", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.script);
    Run("Create(2, 1030, 3101, 100, 100, 0, 0); local b = _bullet(); " + std::string(c.script));
    Bullet* b = LastCreatedBullet;
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->type, kEffect);
    b->Update();
    EXPECT_EQ(b->isdead, c.dead);
    ClearActorList(*Game::Instance().effectList);
  }
}

}  // namespace
