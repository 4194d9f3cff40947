// Stage 2 of the sample pack (stage ids 1 and 4), played in process on the
// build's own program, engine and pack with the hand-made clear route
// tests/routes/stage2_clear.keys (TYPE-A, MILD off). The harness pushes the
// stage before the first engine frame, so the route's frame 0, the stage's
// first frame, is engine frame 0 too and its lines run unshifted.
//
// The route clears the first loop's stage without a death: the boss Tuvro's
// death ends it, the result screen leads on to stage id 2, the boss area is
// set while he fights, and the scripts unlock the achievements of the
// midboss (with the quick kill), the boss, the extend, the icicles and the
// bits; the program unlocks the six secrets'. The route does not depend on
// what the generator did before the stage. In the second loop every stage-2
// script runs its denser form.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "actors/bullet.h"
#include "actors/player.h"
#include "core/achievement.h"
#include "core/game.h"
#include "core/stage_start_record.h"
#include "sample_stages.h"
#include "script/constant_table.h"
#include "stage_harness.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kMaxFrames = 5000;
// Z is tapped from here on for the result screen, which waits for a push.
constexpr int32_t kResultTaps = 3400;

using sample_stages::SampleBinDir;

// The route's lines, then Z tapped every 20 frames for the result screen.
std::string RouteKeys() {
  return sample_stages::RouteKeys("stage2_clear.keys") +
         sample_stages::DecideTaps(kResultTaps, kMaxFrames);
}

// What one play of the stage showed.
struct Play {
  std::vector<std::string> deaths;  // "frame F at (x, y)", in order
  int32_t midbossFrames = 0;        // frames Pelko was on the field
  int32_t bossFrame = -1;           // Tuvro's first frame on the field
  int32_t areaWithBoss = -1;        // the player's area while he was there
  int32_t resultFrame = -1;         // the clear timer reached 299
  int32_t lastFrame = -1;
  bool nextStage = false;  // the next stage started
  int32_t secrets = 0;
  std::set<std::string> tags;  // of the stage-2 enemies and bosses
  std::set<int32_t> unlocked;
  std::string output;
};

bool Stage2Type(int32_t type) {
  const char* const names[] = {
      "BULLET_ENEMY_S2Y1",     "BULLET_ENEMY_S2Y2",      "BULLET_ENEMY_S2Y3",  "BULLET_ENEMY_S2YW0",
      "BULLET_ENEMY_S2ICICLE", "BULLET_ENEMY_S2BITCORE", "BULLET_ENEMY_S2YM1", "BULLET_ENEMY_S2B1",
      "BULLET_ENEMY_S2B2",     "BULLET_ENEMY_S2PELKO",   "BULLET_ENEMY_TUVRO"};
  for (const char* n : names) {
    if (script::ConstantTable::Instance()[n] == type) return true;
  }
  return false;
}

Play PlayRoute(int32_t stage, const StageStartRecord* record, uint32_t seed = 0) {
  Play play;
  const SampleBinDir bin;
  StageRunHooks hooks;
  hooks.maxFrames = kMaxFrames;
  hooks.inputScript = RouteKeys();
  hooks.seed = seed;
  testing::internal::CaptureStdout();
  {
    StageHarness h(bin.path(), hooks);
    if (!h.started()) {
      play.output = testing::internal::GetCapturedStdout();
      ADD_FAILURE() << "the game did not start";
      return play;
    }
    const int32_t pelko = script::ConstantTable::Instance()["BULLET_ENEMY_S2PELKO"];
    const int32_t tuvro = script::ConstantTable::Instance()["BULLET_ENEMY_TUVRO"];
    h.PushStage(stage, false, false, "", record);
    bool dying = false;
    h.Run([&](const SceneActorsTest1& s) {
      if (s.stageId != stage) {
        play.nextStage = true;
        return;
      }
      const Game& g = h.game();
      play.lastFrame = s.frame;
      const Player& p = *g.player;
      if (p.IsDying() && !dying) {
        play.deaths.push_back("frame " + std::to_string(s.frame) + " at (" +
                              std::to_string(static_cast<int>(p.x)) + ", " +
                              std::to_string(static_cast<int>(p.y)) + ")");
      }
      dying = p.IsDying();
      for (const auto& e : *g.enemyList) {
        if (e->isdead) continue;
        if (Stage2Type(e->type) && !e->tag.empty()) play.tags.insert(e->tag);
        if (e->type == pelko) ++play.midbossFrames;
        if (e->type == tuvro && e->y > 0) {
          if (play.bossFrame < 0) play.bossFrame = s.frame;
          play.areaWithBoss = p.resultstate;
        }
      }
      if (s.stageClearTimer == 299 && play.resultFrame < 0) play.resultFrame = s.frame;
      play.secrets = s.secretCount;
    });
    for (const AchievementEntry& a : h.game().achievements->entries) {
      if (a.state != 0) play.unlocked.insert(a.id);
    }
  }
  play.output = testing::internal::GetCapturedStdout();
  return play;
}

TEST(Stage2Content, TheClearRouteBeatsTheBossWithoutADeathAndLeadsToStage3) {
  const Play play = PlayRoute(1, nullptr);
  EXPECT_EQ(play.output.find("ERROR"), std::string::npos) << play.output;
  ASSERT_TRUE(play.deaths.empty()) << "first unexpected death: " << play.deaths.front();
  // The midboss, then the boss, still fighting where the demonstration's
  // 2700 frames end.
  EXPECT_GT(play.midbossFrames, 0);
  EXPECT_GT(play.bossFrame, 0);
  EXPECT_GT(play.resultFrame, 3000);
  EXPECT_EQ(play.areaWithBoss, 4) << "RS_STAGE2BOSS while the boss fights";
  // The boss's death ends the stage: the result screen, then stage 3.
  ASSERT_GT(play.resultFrame, 0) << "no clear; the stage ran to frame " << play.lastFrame;
  EXPECT_LT(play.resultFrame, 4300);
  EXPECT_TRUE(play.nextStage);
  EXPECT_EQ(play.secrets, 6);
  // By the scripts: the extend (16), midboss (23) quickly (29), boss (24),
  // every icicle (30), many bits (31); by the program the six secrets (18).
  for (int32_t id : {16, 18, 23, 24, 29, 30, 31}) {
    EXPECT_EQ(play.unlocked.count(id), 1u) << "achievement " << id;
  }
}

// The stage start seeds the generator itself, so whatever drew from it
// before (here the start-up's seed) leaves the route as it was.
TEST(Stage2Content, TheRouteHoldsWhateverTheGeneratorDidBeforeTheStage) {
  for (uint32_t seed : {7u, 12345u}) {
    SCOPED_TRACE(seed);
    const Play play = PlayRoute(1, nullptr, seed);
    EXPECT_TRUE(play.deaths.empty()) << "first unexpected death: " << play.deaths.front();
    EXPECT_GT(play.resultFrame, 0) << "no clear; the stage ran to frame " << play.lastFrame;
  }
}

TEST(Stage2Content, TheSecondLoopRunsEveryScriptInItsDenserForm) {
  StageStartRecord record;
  record.life = 9;  // the first loop's route, kept alive to the boss
  const Play play = PlayRoute(4, &record);
  EXPECT_EQ(play.output.find("ERROR"), std::string::npos) << play.output;
  EXPECT_EQ(play.areaWithBoss, 10) << "RS_STAGE2_2BOSS while the boss fights";
  for (const std::string& tag : play.tags) {
    EXPECT_EQ(tag.back(), 'x') << tag << " runs its first-loop form";
  }
  for (const char* tag : {"S2Drifter.updatex", "S2Diver.updatex", "S2Ringer.updatex",
                          "S2Crystal.updatex", "S2Icicle.updatex", "EnemyS2BitCore.updatex",
                          "EnemyS2BitCoreBit.updatex", "S2PelkoGun.updatex", "S2Pelko.phase2x",
                          "S2TuvroWing.updatex", "Tuvro.phase2x", "Tuvro.phase3x"}) {
    EXPECT_EQ(play.tags.count(tag), 1u) << tag << " never ran";
  }
}

}  // namespace
