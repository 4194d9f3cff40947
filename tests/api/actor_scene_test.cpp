// A headless scene: a few hundred scripted actors of several types move,
// animate, chain their update functions and die off screen.
#include "actor_fixture.h"

#include <cstring>

#include "actors/actor_passes.h"

namespace {

// Drifter turns by a random step each frame for 20 frames, then chains to Drifter.rush through
// nextupdate. spark shrinks its actor by 1% a frame. Each loop ends as soon as a yield resumes
// with a true value.
constexpr const char* kScene = R"(
  Drifter = {
    init = function(b) b.flag = 1 end,
    update = function(b)
      for i = 1, 20 do
        b.angle = b.angle + random(3) - 1
        if coroutine.yield(0) then return 1 end
      end
      b.nextupdate = "Drifter.rush"
      return 1
    end,
    rush = function(b)
      b:SpeedChange(6, 10)
      while not coroutine.yield(0) do end
      return 1
    end,
  }
  function spark(b)
    b:SetAnimation(3401)
    while not coroutine.yield(0) do b.scale = b.scale * 0.99 end
    return 1
  end
)";

// One frame of the stage's passes over the list, then the end-of-frame removal.
void RunFrame(ActorList& list) {
  UpdateActorList(list);
  PostUpdateActorList(list);
  // Removal comes after both update passes, so an actor killed during either pass is gone before
  // the next frame.
  RemoveDeadActors(list);
}

struct Outcome {
  uint64_t hash = 1469598103934665603ull;
  uint64_t draws = 0;
  size_t alive = 0;
};

// Each byte is xored into the hash, which is then multiplied by a fixed odd factor, so equal
// hashes need the same bytes in the same order.
void Mix(Outcome& o, const void* p, size_t n) {
  const auto* c = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; ++i) o.hash = (o.hash ^ c[i]) * 1099511628211ull;
}

Outcome RunScene(int frames) {
  // Reseeding makes every run spawn at the same positions. draws0 lets the draw count cover only
  // this run.
  platform::SeedRandom(1234);
  const uint64_t draws0 = platform::RandomDrawCount();
  ActorList& list = *Game::Instance().enemyList;
  for (int i = 0; i < 300; ++i) {
    const float x = static_cast<float>(platform::Random() % 256);
    // Every third actor (i = 0, 3, 6, …) gets the spark script, 100 of 300. The rest alternate
    // between types 3400 and 3401.
    if (i % 3 == 0) {
      SpawnScriptBullet(list, 1030, 3400, "spark", x, 120, static_cast<float>(i), 1.5f);
    } else {
      SpawnBullet(list, 3400 + (i % 2), 3401, x, 120, static_cast<float>(i * 7), 1.0f);
    }
  }
  Outcome o;
  for (int f = 0; f < frames; ++f) {
    RunFrame(list);
    // State is hashed only at frame 30, while actors are still on screen, since the list ends
    // empty.
    if (f == 30) {  // mid-scene state
      for (const auto& a : list) {
        Mix(o, &a->x, sizeof a->x);
        Mix(o, &a->y, sizeof a->y);
        Mix(o, &a->animFrame, sizeof a->animFrame);
      }
    }
  }
  o.alive = list.size();
  o.draws = platform::RandomDrawCount() - draws0;
  return o;
}

using ActorSceneTest = ActorTest;

TEST_F(ActorSceneTest, SceneIsDeterministicAndFreesEverything) {
  Run(kScene);
  AnimationSetting::Instance().Register(3400, MakeAnim(0, 8, 8, 4, 5, false));
  AnimationSetting::Instance().Register(3401, MakeAnim(0, 8, 8, 4, 5, true));
  StoreBulletSetting(3400, BulletSetting(1, 0, 0, 1, false, "Drifter"));
  StoreBulletSetting(3401, BulletSetting(1, 0, 0, 1, true, "Drifter"));
  const Outcome first = RunScene(400);
  EXPECT_EQ(first.alive, 0u);  // everything has left the screen
  EXPECT_GT(first.draws, 300u);
  // An index of -1 and a full coroutine pool mean every actor and script went back.
  EXPECT_EQ(ActorPools::Instance().bullets.index(), -1);
  EXPECT_EQ(CoroutinePool::Instance().FreeCount(), CoroutinePool::kSize);
  // Same seed, so the second run must repeat the hash and the draw count.
  const Outcome second = RunScene(400);
  EXPECT_EQ(first.hash, second.hash);
  EXPECT_EQ(first.draws, second.draws);
}

}  // namespace
