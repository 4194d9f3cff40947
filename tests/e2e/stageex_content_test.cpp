// The sample pack's extra stage played in process with its route
// (tests/routes/stageex_clear.keys): the boss Ostrave ends the stage, the
// clear leads to the closing screen with area 18 and achievement 3, and no
// script reports an error; MILD thins and slows the bullets.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "actors/bullet.h"
#include "actors/player.h"
#include "core/achievement.h"
#include "core/game.h"
#include "core/scene_list.h"
#include "sample_stages.h"
#include "script/constant_table.h"
#include "stage_harness.h"
#include "stage_pack.h"

namespace {

// What one play of the extra stage showed.
struct ExPlay {
  std::vector<int32_t> deaths;  // stage frames of the player's deaths
  int32_t midbossIn = -1, midbossOut = -1;
  int32_t bossIn = -1, bossOut = -1;
  std::string midbossFace;  // the face window's second line as the midboss went
  std::string faceAtClear;  // the face window's first line at the clear
  int32_t clearFrame = -1;  // the result screen's frame (timer 299)
  int32_t lastFrame = 0;
  int32_t areaDuringStage = -1;
  int32_t topSceneAfter = -1;
  int32_t resultAfter = -1;
  bool achievement3 = false;
  int32_t bulletsBeforeBoss = 0;  // enemy bullets spawned before the boss came
  double speedSum = 0;            // and the sum of their first speeds
  std::string output;             // standard output: script errors land there
};

ExPlay PlayEx(uint32_t seed, int32_t mild = 0) {
  StageRunHooks hooks;
  hooks.seed = seed;
  // The stage's frame 0 is the run's frame 0 (the stage is pushed before
  // the first frame); the result screen's decide key follows the route.
  hooks.inputScript = sample_stages::RouteKeys("stageex_clear.keys");
  hooks.maxFrames = sample_stages::LastFrame(hooks.inputScript) + 60;
  const stage_pack::TestBinDir bin({}, "", sample_stages::SampleStagesOverlay());
  ExPlay play;
  testing::internal::CaptureStdout();
  {
    StageHarness h(bin.path(), hooks);
    if (!h.started()) {
      play.output = testing::internal::GetCapturedStdout();
      ADD_FAILURE() << "the game did not start: " << play.output;
      return play;
    }
    auto& table = script::ConstantTable::Instance();
    const int32_t brellis = table["BULLET_ENEMY_BRELLIS"];
    const int32_t ostrave = table["BULLET_ENEMY_OSTRAVE"];
    bool wasDying = false;
    h.game().settings.mild = mild;
    h.PushStage(6);
    h.Run([&](const SceneActorsTest1& s) {
      if (s.stageId != 6) return;
      const Game& g = h.game();
      play.lastFrame = s.frame;
      const bool dying = g.player->IsDying();
      if (dying && !wasDying) play.deaths.push_back(s.frame);
      wasDying = dying;
      for (const auto& b : *g.enemyBulletList) {
        if (b->isdead || b->frame != 1 || play.bossIn >= 0) continue;
        ++play.bulletsBeforeBoss;
        play.speedSum += b->speed;
      }
      bool midboss = false, boss = false;
      for (const auto& e : *g.enemyList) {
        if (e->isdead) continue;
        if (e->type == brellis) midboss = true;
        if (e->type == ostrave) boss = true;
      }
      if (midboss && play.midbossIn < 0) play.midbossIn = s.frame;
      if (!midboss && play.midbossIn >= 0 && play.midbossOut < 0) {
        play.midbossOut = s.frame;
        play.midbossFace = s.face.lines[1];
      }
      if (boss && play.bossIn < 0) play.bossIn = s.frame;
      if (!boss && play.bossIn >= 0 && play.bossOut < 0) play.bossOut = s.frame;
      if (s.stageClearTimer == 299 && play.clearFrame < 0) {
        play.clearFrame = s.frame;
        play.faceAtClear = s.face.lines[0];
      }
      play.areaDuringStage = g.player->resultstate;
    });
    const Game& g = h.game();
    if (!g.sceneList->empty()) play.topSceneAfter = g.sceneList->Top()->scene;
    play.resultAfter = g.player->resultstate;
    play.achievement3 = g.achievements->entries[3].state != 0;
  }
  play.output = testing::internal::GetCapturedStdout();
  return play;
}

TEST(StageExContent, TheRouteBeatsOstraveAndReachesTheClosingScreen) {
  const ExPlay play = PlayEx(0);
  EXPECT_EQ(play.output.find("ERROR"), std::string::npos) << play.output;
  // A route that breaks names the frame of its first death.
  ASSERT_TRUE(play.deaths.empty()) << "first death at stage frame " << play.deaths.front();
  // Brellis comes and is shot down before its time runs out.
  EXPECT_NEAR(play.midbossIn, 1220, 2);
  ASSERT_GT(play.midbossOut, 0);
  EXPECT_EQ(play.midbossFace, "HAS FALLEN") << "the midboss flew off instead of falling";
  // Ostrave comes after the scroll stops, and its fall ends the stage.
  EXPECT_NEAR(play.bossIn, 2550, 2);
  ASSERT_GT(play.bossOut, 0) << "the boss still stands";
  EXPECT_EQ(play.faceAtClear, "THE CELLAR") << "the boss was not shot down";
  ASSERT_GT(play.clearFrame, 0);
  EXPECT_NEAR(play.clearFrame, play.bossOut + 299, 4);
  EXPECT_EQ(play.areaDuringStage, 17);  // no boss area of its own: EX stays 17
  // The clear without a continue: the closing screen, area 18, achievement 3.
  EXPECT_EQ(play.topSceneAfter, SCENE_FIN);
  EXPECT_EQ(play.resultAfter, 18);
  EXPECT_TRUE(play.achievement3);
}

TEST(StageExContent, MildFiresFewerAndSlowerBullets) {
  const ExPlay normal = PlayEx(0);
  const ExPlay mild = PlayEx(0, 1);
  ASSERT_GT(normal.bulletsBeforeBoss, 200);
  EXPECT_LT(mild.bulletsBeforeBoss, normal.bulletsBeforeBoss * 9 / 10);
  EXPECT_LT(mild.speedSum / mild.bulletsBeforeBoss,
            0.9 * normal.speedSum / normal.bulletsBeforeBoss);
}

}  // namespace
