// Stage 1 of the sample pack played in process with its route inputs
// (tests/routes/stage1_*.keys), in the first loop with either player type and
// as the second loop's first stage: the stage ends by its boss and routes on
// to the next stage, with the route's deaths only, the stage's achievements,
// the boss area in the result, all six secret items for the route that goes
// for them, and no script error. MILD changes no frame of it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "actors/player.h"
#include "actors/player_select.h"
#include "core/achievement.h"
#include "core/game.h"
#include "sample_stages.h"
#include "script/constant_table.h"
#include "stage/state_hash.h"
#include "stage_harness.h"

namespace fs = std::filesystem;

namespace {

using sample_stages::DecideTaps;
using sample_stages::RouteKeys;
using sample_stages::SampleBinDir;

// The deaths the route takes on its way (a route may take one).
constexpr size_t kRouteDeaths = 0;
// A route that does not go for the secret items picks up what it passes.
constexpr int32_t kAnySecrets = -1;
// After the route: Z tapped every 20 frames from here, for the result
// screen, which waits for a push of the live keys.
constexpr int32_t kResultTapsFrom = 3900;
constexpr int32_t kMaxFrames = 4800;

// What a run of one stage showed.
struct Played {
  std::vector<int32_t> deaths;        // stage frames at which the player went down
  int32_t bossFrame = -1;             // stage frame the boss arrived
  int32_t resultFrame = -1;           // stage frame the clear timer reached 299
  int32_t resultstate = -1;           // the player's area at the clear
  int32_t secrets = -1;               // secret items the stage counted by the clear
  int32_t nextStage = -1;             // the stage that followed
  std::vector<int32_t> achievements;  // unlocked in the run, in id order
  // The state hash of each stage frame up to the clear, with its frame.
  std::vector<std::pair<int32_t, uint64_t>> hashes;
  std::string output;  // what the run wrote to standard output
};

// A route and how it is played.
struct Stage1Case {
  int32_t stage;
  const char* keys;
  int32_t playerType;    // 0 TYPE-A, 1 TYPE-B
  int32_t mild;          // the MILD setting
  const char* bossArea;  // the result area the boss sets
  int32_t next;          // the stage that follows
  int32_t secrets;       // the secret items it picks up, or kAnySecrets
};

void PrintTo(const Stage1Case& r, std::ostream* os) {
  *os << r.keys << (r.playerType != 0 ? " TYPE-B" : " TYPE-A") << " MILD " << r.mild;
}

Played PlayStage(const Stage1Case& route, uint32_t seed) {
  const SampleBinDir bin;
  const int32_t stage = route.stage;
  StageRunHooks hooks;
  hooks.maxFrames = kMaxFrames;
  hooks.seed = seed;
  hooks.inputScript = RouteKeys(route.keys) + DecideTaps(kResultTapsFrom, kMaxFrames);
  Played p;
  testing::internal::CaptureStdout();
  {
    StageHarness h(bin.path(), hooks);
    if (!h.started()) {
      p.output = testing::internal::GetCapturedStdout();
      ADD_FAILURE() << "the game did not start: " << p.output;
      return p;
    }
    auto& constants = script::ConstantTable::Instance();
    const int32_t boss = constants["BULLET_ENEMY_DWELA2"];
    bool dying = false;
    // The player type as the player select chooses it, MILD as the options set it.
    SelectPlayer(h.game(), route.playerType);
    h.game().settings.mild = route.mild;
    h.PushStage(stage);
    h.Run([&](const SceneActorsTest1& s) {
      if (s.stageId != stage) {
        if (p.nextStage < 0) p.nextStage = s.stageId;
        return;
      }
      if (p.resultFrame >= 0) return;
      const Game& g = h.game();
      p.hashes.emplace_back(s.frame, StageStateHash(g, s));
      const bool now = g.player->IsDying();
      if (now && !dying) p.deaths.push_back(s.frame);
      dying = now;
      for (const auto& e : *g.enemyList) {
        if (e->type == boss && p.bossFrame < 0) p.bossFrame = s.frame;
      }
      if (s.stageClearTimer >= 299) {
        p.resultFrame = s.frame;
        p.resultstate = g.player->resultstate;
        p.secrets = s.GetSecret();
      }
    });
    for (const AchievementEntry& a : h.game().achievements->entries) {
      if (a.state != 0) p.achievements.push_back(a.id);
    }
  }
  p.output = testing::internal::GetCapturedStdout();
  return p;
}

std::string Frames(const std::vector<int32_t>& frames) {
  std::string s;
  for (int32_t f : frames) s += (s.empty() ? "" : ", ") + std::to_string(f);
  return s.empty() ? "none" : s;
}

TEST(Stage1Content, EachRouteClearsTheStageByItsBossAndGoesOnToTheNextStage) {
  const Stage1Case routes[] = {
      {0, "stage1_clear.keys", 0, 0, "RS_STAGE1BOSS", 1, kAnySecrets},
      {0, "stage1_clear.keys", 0, 1, "RS_STAGE1BOSS", 1, kAnySecrets},
      {0, "stage1_typeb_clear.keys", 1, 0, "RS_STAGE1BOSS", 1, kAnySecrets},
      {3, "stage1_loop2_clear.keys", 0, 0, "RS_STAGE2_1BOSS", 4, kAnySecrets},
      // All six secret items on the way, as the second loop asks of a run.
      {0, "stage1_secrets_clear.keys", 0, 0, "RS_STAGE1BOSS", 1, 6}};
  for (const Stage1Case& r : routes) {
    // The route must not lean on one draw of the start-up's generator.
    for (uint32_t seed : {0u, 1u, 2026u}) {
      SCOPED_TRACE(testing::PrintToString(r) + ", seed " + std::to_string(seed));
      const Played p = PlayStage(r, seed);
      if (p.deaths.size() > kRouteDeaths) {
        ADD_FAILURE() << "first unexpected death at stage frame " << p.deaths[kRouteDeaths]
                      << " (all deaths: " << Frames(p.deaths) << ")";
      }
      ASSERT_GT(p.bossFrame, 2700) << "the boss must come after the demonstration's 2700 frames";
      ASSERT_GT(p.resultFrame, p.bossFrame)
          << "the stage did not clear; deaths at " << Frames(p.deaths);
      EXPECT_LT(p.resultFrame, kResultTapsFrom) << "the boss took too long";
      EXPECT_EQ(p.nextStage, r.next);
      EXPECT_EQ(p.resultstate, script::ConstantTable::Instance()[r.bossArea]);
      // Both Dwelas shot down, the midboss quickly: 21, 22 and 28 (and the
      // program's own for what the route did, which this test does not pin).
      for (int32_t id : {21, 22, 28}) {
        EXPECT_NE(std::find(p.achievements.begin(), p.achievements.end(), id), p.achievements.end())
            << "achievement " << id;
      }
      if (r.secrets != kAnySecrets) {
        EXPECT_EQ(p.secrets, r.secrets) << "secret items found by the clear";
        // All six of the stage: its own achievement.
        EXPECT_NE(std::find(p.achievements.begin(), p.achievements.end(), 17), p.achievements.end())
            << "achievement 17";
      }
      EXPECT_EQ(p.output.find("ERROR"), std::string::npos) << p.output;
    }
  }
}

// The stage never reads MILD (its demonstration plays back the same whatever
// the viewer's setting): each first-loop route runs the same frames with it on.
TEST(Stage1Content, MildChangesNoFrameOfTheRoutes) {
  for (const int32_t type : {0, 1}) {
    const char* keys = type == 0 ? "stage1_clear.keys" : "stage1_typeb_clear.keys";
    const Played off = PlayStage({0, keys, type, 0, "RS_STAGE1BOSS", 1, kAnySecrets}, 0);
    const Played on = PlayStage({0, keys, type, 1, "RS_STAGE1BOSS", 1, kAnySecrets}, 0);
    ASSERT_GT(off.resultFrame, 0) << keys << " did not clear";
    for (size_t i = 0; i < std::min(off.hashes.size(), on.hashes.size()); ++i) {
      ASSERT_EQ(off.hashes[i], on.hashes[i])
          << keys << ": first difference at stage frame " << off.hashes[i].first;
    }
    EXPECT_EQ(off.hashes.size(), on.hashes.size()) << keys;
  }
}

}  // namespace
