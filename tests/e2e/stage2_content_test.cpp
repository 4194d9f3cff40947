// Stage 2 of the sample pack (stage ids 1 and 4), played in process on the
// build's own program, engine and pack with the hand-made clear routes
// tests/routes/stage2_clear.keys (the first loop) and
// stage2_loop2_clear.keys (the second loop), TYPE-A, a fresh start, MILD off.
// The harness pushes the stage before the first engine frame, so a route's
// frame 0, the stage's first frame, is engine frame 0 too and its lines run
// unshifted.
//
// Each route clears its stage with no death beyond its own: the boss Tuvro's
// death ends it, the result screen leads on to the loop's next stage, the
// boss area is set while he fights, and the scripts unlock the achievements
// the route earns (the first loop's: the midboss, the boss, the extend, the
// icicles and the bits, and by the program the six secrets'). The routes do
// not depend on what the generator did before the stage. In the second loop
// every stage-2 script runs its denser form.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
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

constexpr int32_t kStage2MaxFrames = 5000;

using sample_stages::SampleBinDir;

// The route's lines, then from `resultTaps` on Z tapped every 20 frames for
// the result screen, which waits for a push.
std::string Stage2Keys(const std::string& file, int32_t resultTaps) {
  return sample_stages::RouteKeys(file) + sample_stages::DecideTaps(resultTaps, kStage2MaxFrames);
}

// What one play of the stage showed.
struct Play {
  std::vector<std::string> deaths;  // "frame F at (x, y)", in order
  int32_t midbossFrames = 0;        // frames Pelko was on the field
  int32_t bossFrame = -1;           // Tuvro's first frame on the field
  int32_t areaWithBoss = -1;        // the player's area while he was there
  int32_t resultFrame = -1;         // the clear timer reached 299
  int32_t lastFrame = -1;
  int32_t nextStage = -1;  // the id of the stage that followed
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

Play PlayRoute(int32_t stage, const std::string& file, int32_t resultTaps,
               const StageStartRecord* record, uint32_t seed = 0) {
  Play play;
  const SampleBinDir bin;
  StageRunHooks hooks;
  hooks.maxFrames = kStage2MaxFrames;
  hooks.inputScript = Stage2Keys(file, resultTaps);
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
        if (play.nextStage < 0) play.nextStage = s.stageId;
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

// A clear route and what its play must show.
struct Stage2Case {
  const char* name;
  int32_t stage;
  const char* keys;      // under tests/routes/
  int32_t resultTaps;    // Z taps for the result screen from here on
  size_t deaths;         // the deaths the route takes on its way
  int32_t areaWithBoss;  // RS_STAGE2BOSS, RS_STAGE2_2BOSS
  int32_t nextStage;     // the loop's third stage
  int32_t secrets;       // the secret cells the route goes through
  std::set<int32_t> achievements;
};

void PrintTo(const Stage2Case& route, std::ostream* os) { *os << route.name; }

class Stage2Route : public testing::TestWithParam<Stage2Case> {};

// The first death beyond the route's own, for the failure message.
std::string Unexpected(const Play& play, size_t allowed) {
  return play.deaths.size() > allowed ? play.deaths[allowed] : "none";
}

TEST_P(Stage2Route, BeatsTheBossAndLeadsToTheNextStage) {
  const Stage2Case& route = GetParam();
  const Play play = PlayRoute(route.stage, route.keys, route.resultTaps, nullptr);
  EXPECT_EQ(play.output.find("ERROR"), std::string::npos) << play.output;
  ASSERT_LE(play.deaths.size(), route.deaths)
      << "first unexpected death: " << Unexpected(play, route.deaths);
  // The midboss, then the boss, still fighting where the demonstration's
  // 2700 frames end.
  EXPECT_GT(play.midbossFrames, 0);
  EXPECT_GT(play.bossFrame, 0);
  EXPECT_GT(play.resultFrame, 3000);
  EXPECT_EQ(play.areaWithBoss, route.areaWithBoss) << "the boss area while the boss fights";
  // The boss's death ends the stage: the result screen, then the next stage.
  ASSERT_GT(play.resultFrame, 0) << "no clear; the stage ran to frame " << play.lastFrame;
  EXPECT_LT(play.resultFrame, 4400);
  EXPECT_EQ(play.nextStage, route.nextStage);
  EXPECT_EQ(play.secrets, route.secrets);
  for (int32_t id : route.achievements) {
    EXPECT_EQ(play.unlocked.count(id), 1u) << "achievement " << id;
  }
}

// The stage start seeds the generator itself, so whatever drew from it
// before (here the start-up's seed) leaves the route as it was.
TEST_P(Stage2Route, HoldsWhateverTheGeneratorDidBeforeTheStage) {
  const Stage2Case& route = GetParam();
  for (uint32_t seed : {7u, 12345u}) {
    SCOPED_TRACE(seed);
    const Play play = PlayRoute(route.stage, route.keys, route.resultTaps, nullptr, seed);
    EXPECT_LE(play.deaths.size(), route.deaths)
        << "first unexpected death: " << Unexpected(play, route.deaths);
    EXPECT_GT(play.resultFrame, 0) << "no clear; the stage ran to frame " << play.lastFrame;
  }
}

// By the scripts: the extend (16), midboss (23) quickly (29), boss (24),
// every icicle (30), many bits (31); by the program the six secrets (18).
// The second loop's route keeps to safe lanes and takes only the extend and
// the boss.
const Stage2Case kStage2Cases[] = {
    {"FirstLoop", 1, "stage2_clear.keys", 3400, 0, 4, 2, 6, {16, 18, 23, 24, 29, 30, 31}},
    {"SecondLoop", 4, "stage2_loop2_clear.keys", 4400, 0, 10, 5, 2, {16, 24}},
};

INSTANTIATE_TEST_SUITE_P(Routes, Stage2Route, testing::ValuesIn(kStage2Cases),
                         [](const testing::TestParamInfo<Stage2Case>& p) {
                           return std::string(p.param.name);
                         });

TEST(Stage2Content, TheSecondLoopRunsEveryScriptInItsDenserForm) {
  StageStartRecord record;
  record.life = 9;  // the first loop's route, kept alive to the boss
  const Play play = PlayRoute(4, "stage2_clear.keys", 3400, &record);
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
