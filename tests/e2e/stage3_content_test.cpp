// Stage 3 of the sample pack played in process with its route input: the
// route clears it with at most one death, its bosses unlock their
// achievements and set the result area, no script reports an error, and the
// run goes on to the epilogue. A route that breaks names the frame of the
// first death it did not expect.
#include <gtest/gtest.h>

#include <lua.hpp>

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
#include "script/script.h"
#include "stage_harness.h"

namespace {

using sample_stages::SampleBinDir;

// The route file tests/routes/NAME, then decide taps every 20 frames from its
// last line to `until` for the result screen.
std::string Stage3Keys(const std::string& name, int32_t until) {
  const std::string keys = sample_stages::RouteKeys(name);
  return keys + sample_stages::DecideTaps(sample_stages::LastFrame(keys) + 20, until);
}

// The bosses in the order they come.
constexpr const char* kBosses[] = {"BULLET_ENEMY_TAMBREL1", "BULLET_ENEMY_VESPRIN",
                                   "BULLET_ENEMY_LORVANDEL", "BULLET_ENEMY_KOLVEN"};
constexpr int kBossCount = 4;
constexpr int kLorvandel = 2, kKolven = 3;

// What one run of stage 3 showed.
struct Run3 {
  bool started = false;
  int32_t lastFrame = -1;
  int32_t clearFrame = -1;                          // stage frame the result screen was asked for
  std::vector<int32_t> deathFrames;                 // stage frames the player was hit
  int32_t bossSeen[kBossCount] = {-1, -1, -1, -1};  // first frame on the field
  int32_t bossGone[kBossCount] = {-1, -1, -1, -1};  // first frame after
  int32_t areaAtBoss = -1;  // the player's result area while the boss was there
  int32_t secrets = 0;
  std::vector<int32_t> unlocked;  // of the stage's achievements
  int32_t topScene = -1;          // at the end of the run
  int32_t finalArea = -1;
  int32_t kolvenAppear = 0;
  // The enemy bullets on the field in the last frame Kolven was (those his
  // fall cancels, each into a score text where it is), and those of them
  // within 80 pixels of him.
  int32_t bulletsAtKolvensFall = -1;
  int32_t bulletsNearKolvensFall = -1;
  std::string output;  // what the program and its scripts wrote
};

// Counts the enemy bullets that Kolven (of type `kolven`) would cancel now.
void CountKolvensBullets(const Game& g, int32_t kolven, Run3* run) {
  const Bullet* him = nullptr;
  for (const auto& e : *g.enemyList)
    if (!e->isdead && e->type == kolven) him = e.get();
  run->bulletsAtKolvensFall = 0;
  run->bulletsNearKolvensFall = 0;
  for (const auto& e : *g.enemyBulletList) {
    if (e->isdead || e->animType == -1) continue;
    ++run->bulletsAtKolvensFall;
    const float dx = e->x - him->x, dy = e->y - him->y;
    if (dx * dx + dy * dy < 80.0f * 80.0f) ++run->bulletsNearKolvensFall;
  }
}

// The first loop's stage 3 and the second loop's.
constexpr int32_t kStage = 2, kStageLoop2 = 5;
constexpr int32_t kStageAcvs[] = {25, 26, 27, 54};
// Result areas: the stage 3 boss in the first and second loop, the all
// clear of routes B and A, and of route B in the second loop.
constexpr int32_t kAreaStage3Boss = 6, kAreaLoop2Stage3Boss = 12;
constexpr int32_t kAreaAllB = 13, kAreaAllA = 15, kAreaLoop2AllB = 14;

Run3 PlayStage3(int32_t stage, bool mild, const std::string& route, uint32_t seed,
                int32_t maxFrames) {
  const SampleBinDir dir;
  StageRunHooks hooks;
  hooks.maxFrames = maxFrames;
  hooks.seed = seed;
  hooks.inputScript = Stage3Keys(route, maxFrames);
  Run3 run;
  testing::internal::CaptureStdout();
  {
    StageHarness h(dir.path(), hooks);
    run.started = h.started();
    if (run.started) {
      int32_t types[kBossCount];
      for (int k = 0; k < kBossCount; ++k) types[k] = script::ConstantTable::Instance()[kBosses[k]];
      bool dying = false;
      h.game().settings.mild = mild ? 1 : 0;
      h.PushStage(stage);
      h.Run([&](const SceneActorsTest1& s) {
        if (s.stageId != stage) return;
        const Game& g = h.game();
        run.lastFrame = s.frame;
        run.secrets = s.GetSecret();
        const bool nowDying = g.player->IsDying();
        if (nowDying && !dying) run.deathFrames.push_back(s.frame);
        dying = nowDying;
        for (int k = 0; k < kBossCount; ++k) {
          bool present = false;
          for (const auto& e : *g.enemyList)
            present = present || (!e->isdead && e->type == types[k]);
          if (present && run.bossSeen[k] < 0) run.bossSeen[k] = s.frame;
          if (!present && run.bossSeen[k] >= 0 && run.bossGone[k] < 0) run.bossGone[k] = s.frame;
          if (present && k == kLorvandel) run.areaAtBoss = g.player->resultstate;
          if (present && k == kKolven) CountKolvensBullets(g, types[k], &run);
        }
        if (s.stageClearTimer >= 299 && run.clearFrame < 0) run.clearFrame = s.frame;
      });
      Game& g = h.game();
      for (int32_t id : kStageAcvs) {
        if (g.achievements->entries[id].state != 0) run.unlocked.push_back(id);
      }
      if (!g.sceneList->empty()) run.topScene = g.sceneList->Top()->scene;
      run.finalArea = g.player->resultstate;
      lua_State* L = script::Script::Instance().state();
      lua_getglobal(L, "kolven_appear");
      run.kolvenAppear = static_cast<int32_t>(lua_tointeger(L, -1));
      lua_pop(L, 1);
    }
  }
  run.output = testing::internal::GetCapturedStdout();
  return run;
}

// The frames of the deaths beyond the first `allowed`, for the message.
std::string Unexpected(const Run3& run, size_t allowed) {
  std::string s;
  for (size_t i = allowed; i < run.deathFrames.size(); ++i) {
    s += (s.empty() ? "" : ", ") + std::to_string(run.deathFrames[i]);
  }
  return s;
}

// The routes: B ends at the boss, A finds the six secrets and meets Kolven
// after her; route B also in the second loop (every enemy's denser fire) and
// with MILD (fewer, slower bullets).
struct Stage3Case {
  const char* name;
  int32_t stage;
  bool mild;
  const char* keys;
  int32_t areaAtBoss;
  bool kolven;
  std::vector<int32_t> achievements;
  int32_t finalArea;
  int32_t maxFrames;
};

class Stage3Route : public testing::TestWithParam<Stage3Case> {};

TEST_P(Stage3Route, ClearsWithAtMostOneDeathThroughItsBossesToItsEpilogue) {
  const Stage3Case& route = GetParam();
  for (uint32_t seed : {0u, 7u, 2024u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const Run3 run = PlayStage3(route.stage, route.mild, route.keys, seed, route.maxFrames);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
    ASSERT_LE(run.deathFrames.size(), 1u)
        << "first unexpected death at stage frame " << Unexpected(run, 1);
    // The midbosses and the boss come in order and are shot down.
    for (int k = 0; k <= kLorvandel; ++k) {
      EXPECT_GE(run.bossSeen[k], 0) << kBosses[k];
      EXPECT_GT(run.bossGone[k], run.bossSeen[k]) << kBosses[k];
    }
    EXPECT_LT(run.bossSeen[0], run.bossSeen[1]);
    EXPECT_LT(run.bossSeen[1], run.bossSeen[kLorvandel]);
    EXPECT_GE(run.bossSeen[kLorvandel], 5700);
    EXPECT_EQ(run.areaAtBoss, route.areaAtBoss);
    // Kolven comes after her only with the six secrets.
    EXPECT_EQ(run.secrets == 6, route.kolven) << run.secrets << " secrets";
    EXPECT_EQ(run.bossSeen[kKolven] >= 0, route.kolven);
    EXPECT_EQ(run.kolvenAppear, route.kolven ? 1 : 0);
    // The stage ends by the last boss's fall: its result screen 300 frames on,
    // or later when the wall lamps that come down at frames 6300, 6900 and
    // 7200 restarted the count.
    const int last = route.kolven ? kKolven : kLorvandel;
    if (route.kolven) {
      EXPECT_GE(run.bossSeen[kKolven], run.bossGone[kLorvandel]);
    }
    ASSERT_GT(run.clearFrame, 0) << "the stage did not clear; last frame " << run.lastFrame;
    EXPECT_GE(run.clearFrame, run.bossGone[last] + 298);
    EXPECT_LE(run.clearFrame, run.bossGone[last] + 900);
    EXPECT_EQ(run.unlocked, route.achievements);
    EXPECT_EQ(run.topScene, SCENE_ENDING);
    EXPECT_EQ(run.finalArea, route.finalArea);
  }
}

const Stage3Case kStage3Cases[] = {
    {"RouteB",
     kStage,
     false,
     "stage3_clear.keys",
     kAreaStage3Boss,
     false,
     {25, 26, 27},
     kAreaAllB,
     7600},
    {"RouteA",
     kStage,
     false,
     "stage3_kolven.keys",
     kAreaStage3Boss,
     true,
     {25, 26, 27, 54},
     kAreaAllA,
     8600},
    {"SecondLoopRouteB",
     kStageLoop2,
     false,
     "stage3_loop2_clear.keys",
     kAreaLoop2Stage3Boss,
     false,
     {25, 26, 27},
     kAreaLoop2AllB,
     8400},
    {"MildRouteB",
     kStage,
     true,
     "stage3_mild_clear.keys",
     kAreaStage3Boss,
     false,
     {25, 26, 27},
     kAreaAllB,
     8400},
};

// Kolven's fall cancels the bullets on the field, each into a score text
// where it was: with his rings still coming out of him, some seventy texts,
// a third of them round him (those of a ratio past 55 twice as large), piled
// into one unreadable block. Near his fall he holds his fire, so that few are
// left, and none close to him.
TEST(Stage3Content, KolvensFallCancelsFewBulletsAndNoneRoundHim) {
  const Run3 run = PlayStage3(kStage, false, "stage3_kolven.keys", 0, 8600);
  ASSERT_TRUE(run.started);
  ASSERT_GT(run.bossGone[kKolven], run.bossSeen[kKolven]) << "Kolven was not shot down";
  EXPECT_LE(run.bulletsAtKolvensFall, 40);
  EXPECT_LE(run.bulletsNearKolvensFall, 4);
}

INSTANTIATE_TEST_SUITE_P(Routes, Stage3Route, testing::ValuesIn(kStage3Cases),
                         [](const testing::TestParamInfo<Stage3Case>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace
