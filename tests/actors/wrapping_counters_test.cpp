// Integers a script can set, advanced and combined by the actors: they wrap
// as 32-bit two's complement at their limits (the sanitizer build checks
// that no step overflows).
#include <cstdint>
#include <functional>
#include <memory>

#include "actor_fixture.h"
#include "actors/actor_classes.h"
#include "actors/player.h"

namespace {

using WrappingCountersTest = ActorTest;

// Every actor class ages and steps its animation in its own PostUpdate.
TEST_F(WrappingCountersTest, FrameAndAnimationTickWrapInEveryActorClass) {
  const struct {
    const char* name;
    std::function<std::unique_ptr<Bullet>()> make;
    bool animates;  // the snow effect only ages
  } kClasses[] = {
      {"Bullet", [] { return std::make_unique<Bullet>(); }, true},
      {"BulletShot", [] { return std::make_unique<BulletShot>(); }, true},
      {"BulletLaser", [] { return std::make_unique<BulletLaser>(); }, true},
      {"sprite laser",
       [] {
         auto l = std::make_unique<BulletLaser>();
         l->laserMode = BulletLaser::kLaserSprite;
         return l;
       },
       true},
      {"BulletItem", [] { return std::make_unique<BulletItem>(); }, true},
      {"Option", [] { return std::make_unique<Option>(); }, true},
      {"Bomb", [] { return std::make_unique<Bomb>(); }, true},
      {"Player", [] { return std::make_unique<PlayerOA>(); }, true},
      {"BulletEffectSnow", [] { return std::make_unique<BulletEffectSnow>(); }, false},
  };
  const struct {
    int32_t frame, animFrame, animStep;
    int32_t frameAfter, animFrameAfter;
  } kSteps[] = {
      {INT32_MAX, INT32_MAX, 1, INT32_MIN, INT32_MIN},
      {INT32_MIN, INT32_MIN, -1, INT32_MIN + 1, INT32_MAX},
      {-1, 5, 1, 0, 6},
  };
  for (const auto& c : kClasses) {
    for (const auto& s : kSteps) {
      SCOPED_TRACE(std::string(c.name) + " from frame " + std::to_string(s.frame));
      std::unique_ptr<Bullet> a = c.make();
      a->frame = s.frame;
      a->animFrame = s.animFrame;
      a->animStep = s.animStep;
      a->PostUpdate();
      EXPECT_EQ(a->frame, s.frameAfter);
      EXPECT_EQ(a->animFrame, c.animates ? s.animFrameAfter : s.animFrame);
    }
  }
}

// An effect's animation has played out at interval x frames ticks, the
// product taken in wrapping 32 bits (a script sets the interval as
// `animWait`).
TEST_F(WrappingCountersTest, AnEffectsPlayOutTickIsAWrappingProduct) {
  const struct {
    int32_t interval, frames, animFrame;
    bool dies;
  } kCases[] = {
      {5, 4, 19, false},
      {5, 4, 20, true},
      {65536, 65536, 0, true},               // 2^32 wraps to 0
      {65536, 65537, 65535, false},          // wraps to 65536
      {65536, 65537, 65536, true},           //
      {3, INT32_MAX, INT32_MAX - 3, false},  // wraps to INT32_MAX - 2
      {3, INT32_MAX, INT32_MAX - 2, true},   //
      {-2, INT32_MIN, 0, true},              // wraps to 0
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.interval) + " x " + std::to_string(c.frames) + " at tick " +
                 std::to_string(c.animFrame));
    auto a = SpawnBullet(*Game::Instance().effectList, 1030, ANIM_NONE, 100, 100, 0, 0);
    ASSERT_TRUE(a);
    a->animInfo.interval = c.interval;
    a->animInfo.frames = c.frames;
    a->animInfo.loop = false;
    a->animFrame = c.animFrame;
    a->Update();
    EXPECT_EQ(a->isdead, c.dies);
    ClearActorList(*Game::Instance().effectList);
  }
}

// A linear change over the longest duration a script can give reaches its
// target on the last frame and ends on the next, as any other.
TEST_F(WrappingCountersTest, ALinearChangeOverTheLongestDurationEndsOnTime) {
  Bullet a;
  a.SpeedChange(0.0f, 10.0f, INT32_MAX);
  a.speedChange.counter = INT32_MAX - 1;
  a.StepSpeedChange();
  EXPECT_EQ(a.speed, 10.0f);
  EXPECT_EQ(a.speedChange.counter, INT32_MAX);
  a.StepSpeedChange();
  EXPECT_EQ(a.speed, 10.0f);
  EXPECT_EQ(a.speedChange.duration, 0);
  EXPECT_EQ(a.speedChange.counter, 0);
}

}  // namespace
