// The ratio rules of a stage frame (decay, boost, the freeze during a bomb)
// and the score pop-up queue turned into texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/player.h"
#include "stage_scene_fixture.h"

namespace {

class RatioTest : public StageSceneTest {
 protected:
  // Pushes stage scene 0 with ratio 1 and no boost. The gauge starts at 40, below the boost
  // threshold, so boost never starts on its own.
  void SetUp() override {
    StageSceneTest::SetUp();
    stage = &Push(0);
    game().ratio = 1;
    game().ratioBoost = 0;
    player().bomb = 40;
  }

  Player& player() { return *game().player; }
  // Runs `n` frame updates and returns the ratio after each.
  std::vector<int32_t> Ratios(int n) {
    std::vector<int32_t> out;
    for (int i = 0; i < n; ++i) {
      stage->Update();
      out.push_back(game().ratio);
    }
    return out;
  }
  // The 1-based frames at which the ratio changed during `ratios`, from `start`.
  static std::vector<int> Steps(int32_t start, const std::vector<int32_t>& ratios) {
    std::vector<int> out;
    for (size_t i = 0; i < ratios.size(); ++i) {
      if (ratios[i] != (i == 0 ? start : ratios[i - 1])) out.push_back(static_cast<int>(i) + 1);
    }
    return out;
  }

  SceneActorsTest1* stage = nullptr;
};

TEST_F(RatioTest, WithoutKillsTheRatioFallsEveryNineFramesDownToOne) {
  game().ratio = 5;
  const std::vector<int32_t> r = Ratios(60);
  // The ratio falls one step every 9 frames, from 5 to 1 at frame 36, and then holds at 1.
  EXPECT_EQ(Steps(5, r), (std::vector<int>{9, 18, 27, 36}));
  EXPECT_EQ(r[8], 4);
  EXPECT_EQ(r[35], 1);
  EXPECT_EQ(r.back(), 1);
}

TEST_F(RatioTest, ARiseRestartsTheCount) {
  game().ratio = 5;
  Ratios(6);
  // Raising the ratio restarts the count, so it falls again 9 frames after the rise.
  game().ratio = 7;  // a kill
  EXPECT_EQ(Steps(7, Ratios(20)), (std::vector<int>{9, 18}));
  // A fall from outside is not a rise: the count goes on.
  Ratios(4);
  game().ratio = 3;
  // The count was at 2 after the step at frame 18, then 4 more frames brought it to 6. A fall set
  // from outside keeps that count, so the next step comes 3 frames later.
  EXPECT_EQ(Steps(3, Ratios(10)), (std::vector<int>{3}));
}

TEST_F(RatioTest, WhileThePlayerDiesTheRatioFallsEvery21Frames) {
  for (int32_t state : {6, 7}) {
    SCOPED_TRACE(state);
    game().ratio = 4;
    // Setting 4 is a rise, so this frame restarts the count.
    Ratios(1);  // the rise to 4 restarts the count
    player().state = state;
    std::vector<int32_t> r = Ratios(20);
    player().state = state;
    const std::vector<int32_t> more = Ratios(22);
    r.insert(r.end(), more.begin(), more.end());
    // With the player in state 6 or 7, steps come 21 frames apart. Frame 20 of this run is 21
    // frames after the rise frame, and frame 41 is 21 after that.
    EXPECT_EQ(Steps(4, r), (std::vector<int>{20, 41})) << "21 frames from the rise";
    // Returns the player to state 2 at ratio 1 and runs 25 frames before the next state is tried.
    player().state = 2;
    game().ratio = 1;
    Ratios(25);
  }
}

TEST_F(RatioTest, AGaugeAbove128AtRatioOneStartsBoostAndDrivesTheRatioUp) {
  player().bomb = 128;
  Ratios(5);
  EXPECT_EQ(game().ratioBoost, 0) << "128 does not start a boost";

  player().bomb = 129;
  game().ratio = 2;
  Ratios(1);
  EXPECT_EQ(game().ratioBoost, 0) << "only at ratio 1";
  game().ratio = 1;
  Ratios(1);
  EXPECT_EQ(game().ratioBoost, 1);
  // The frame that starts boost does not count as a boost frame.
  EXPECT_EQ(stage->boostFrames, 0) << "nothing else in the frame boost starts";

  // A gauge of 128 keeps an active boost going, although it cannot start one.
  player().bomb = 128;  // holds an active boost
  const std::vector<int32_t> r = Ratios(2200);
  EXPECT_EQ(r[138], 1);
  EXPECT_EQ(r[139], 2) << "2 after 140 boost frames";
  EXPECT_EQ(r[279], 3);
  EXPECT_EQ(r[2098], 15);
  // The ratio rises one step per 140 boost frames: 2 at 140, 3 at 280, and 16 at 2100 = 15 x 140,
  // where it holds. Unlock 39 is queued once.
  EXPECT_EQ(r[2099], 16) << "16 after 2100";
  EXPECT_EQ(r.back(), 16);
  EXPECT_EQ(stage->boostFrames, 2100);
  EXPECT_EQ(std::count(game().unlockQueue.begin(), game().unlockQueue.end(), 39), 1);
}

TEST_F(RatioTest, KillsAboveTheTargetFallBackToItInBoost) {
  player().bomb = 200;
  Ratios(1);
  ASSERT_EQ(game().ratioBoost, 1);
  game().ratio = 10;  // kills during the boost
  const std::vector<int32_t> r = Ratios(40);
  // Above the boost target, the ratio decays every 9 frames as usual, and the boost stays on.
  EXPECT_EQ(Steps(10, r), (std::vector<int>{9, 18, 27, 36}));
  EXPECT_EQ(game().ratioBoost, 1);
}

TEST_F(RatioTest, BoostEndsWhenTheGaugeFallsOrThePlayerDies) {
  player().bomb = 200;
  Ratios(300);
  // 300 frames are 1 starting frame plus 299 boost frames, which pass two 140-frame steps, so the
  // ratio is 3.
  ASSERT_EQ(game().ratio, 3);
  player().bomb = 127;
  Ratios(1);
  EXPECT_EQ(game().ratioBoost, 0);
  EXPECT_EQ(stage->boostFrames, 0);
  EXPECT_EQ(game().ratio, 3) << "the ratio is left to fall";

  game().ratio = 1;
  player().bomb = 200;
  Ratios(200);
  ASSERT_EQ(game().ratioBoost, 1);
  player().state = 6;
  Ratios(1);
  EXPECT_EQ(game().ratioBoost, 0);
  // A dying player ends boost at once, but boostFrames keeps its 199 until the next frame run
  // outside boost.
  EXPECT_EQ(stage->boostFrames, 199) << "kept until the next step outside boost";
  player().state = 2;
  Ratios(1);
  EXPECT_EQ(stage->boostFrames, 0);
}

TEST_F(RatioTest, ABombInFlightFreezesDecayAndBoost) {
  game().ratio = 5;
  Ratios(5);
  // While a bomb is in the bomb list, decay and boost are frozen and the decay counter is held at
  // 0.
  SpawnBullet(*game().bombList, BULLET_BOMB, ANIM_NONE, 128, 120, 0, 0);
  EXPECT_EQ(Ratios(30).back(), 5);
  EXPECT_EQ(stage->ratioDecayCounter, 0);
  ClearActorList(*game().bombList);
  EXPECT_EQ(Steps(5, Ratios(10)), (std::vector<int>{9})) << "the count starts over";

  game().ratio = 1;
  player().bomb = 200;
  Ratios(101);
  // 101 frames are 1 starting frame plus 100 boost frames.
  ASSERT_EQ(stage->boostFrames, 100);
  SpawnBullet(*game().bombList, BULLET_BOMB, ANIM_NONE, 128, 120, 0, 0);
  Ratios(100);
  EXPECT_EQ(stage->boostFrames, 100);
  EXPECT_EQ(game().ratio, 1);
  ClearActorList(*game().bombList);
}

TEST_F(RatioTest, QueuedPopupsBecomeAFewTextsPerFrame) {
  for (int32_t i = 0; i < 20; ++i) {
    game().scorePopups.push_back(
        {i + 2, 40.0f + static_cast<float>(i), 100.0f, 270.0f, 0.0f, BULLET_EFFECT_RATIOTEXT});
  }
  std::vector<size_t> left;
  while (!game().scorePopups.empty()) {
    stage->Update();
    left.push_back(game().scorePopups.size());
  }
  // The number drained per frame falls as the queue empties: 3, 3, 2, 2, 2, 2, then 1 at a time.
  EXPECT_EQ(left, (std::vector<size_t>{17, 14, 12, 10, 8, 6, 5, 4, 3, 2, 1, 0}));

  std::vector<const Bullet*> texts;
  for (const auto& a : *game().effectList) {
    if (a->type == BULLET_EFFECT_RATIOTEXT) texts.push_back(a.get());
  }
  ASSERT_EQ(texts.size(), 20u);
  for (int32_t i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    const Bullet& t = *texts[static_cast<size_t>(i)];
    EXPECT_EQ(t.flag, i + 2);
    // Each text is "*" followed by the popup's value and keeps the popup's angle.
    EXPECT_EQ(t.text, "*" + std::to_string(i + 2));
    EXPECT_EQ(t.animType, ANIM_EFFECT_TEXT);
    EXPECT_EQ(t.angle, 270.0f);
  }

  // The item texts keep their own type and motion.
  game().scorePopups.push_back({3, 50.0f, 60.0f, 90.0f, 1.5f, BULLET_EFFECT_PLAYERRATIOTEXT});
  stage->Update();
  const auto item =
      std::find_if(game().effectList->begin(), game().effectList->end(),
                   [](const auto& a) { return a->type == BULLET_EFFECT_PLAYERRATIOTEXT; });
  ASSERT_NE(item, game().effectList->end());
  EXPECT_EQ((*item)->text, "*3");
  EXPECT_EQ((*item)->angle, 90.0f);
  EXPECT_EQ((*item)->speed, 1.5f);
}

}  // namespace
