// The test pack of whole stages on the real engine: the program starts from
// a test bin directory with the fixture enemies' chunk run, the pack reader
// serves every fixture stage file and map to the stage's own loaders, and the
// fixture enemies that need nothing of the stage scene move as their stage
// files expect and leave the field.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "actors/actor_passes.h"
#include "actors/actor_pool.h"
#include "actors/bullet.h"
#include "app/shutdown.h"
#include "core/game.h"
#include "core/registry.h"
#include "game_start.h"
#include "program_fixture.h"
#include "script/constant_table.h"
#include "script/script.h"
#include "stage/map_load.h"
#include "stage/map_record.h"
#include "stage/stage_event.h"
#include "stage_pack.h"

namespace {

namespace fs = std::filesystem;

TEST(StagePackStart, TheProgramStartsWithTheFixtureEnemiesAndReadsEveryStage) {
  const stage_pack::TestBinDir bin;
  const fs::path oldDir = fs::current_path();
  Game& game = Game::Instance();
  ASSERT_TRUE(StartGameInProcess(game, bin.path()));  // false on a script error in a chunk
  lua_State* L = script::Script::Instance().state();
  script::ConstantTable& constants = script::ConstantTable::Instance();

  const struct {
    const char* type;
    const char* table;
  } enemies[] = {
      {"BULLET_ENEMY_DEBUG1", "FixtureFairy"},   {"BULLET_ENEMY_DEBUG2", "FixtureDiver"},
      {"BULLET_ENEMY_DEBUG3", "FixtureCarrier"}, {"BULLET_ENEMY_DEBUG4", "FixtureSatellite"},
      {"BULLET_ENEMY_DEBUG5", "FixtureGunner"},  {"BULLET_ENEMY_DEBUG6", "FixtureKeeper"},
      {"BULLET_ENEMY_DEBUG7", "FixtureBlinker"},
  };
  for (const auto& e : enemies) {
    EXPECT_EQ(LookupBulletSetting(constants[e.type]).name, e.table) << e.type;
    lua_getglobal(L, e.table);
    lua_getfield(L, -1, "update");
    EXPECT_TRUE(lua_isfunction(L, -1)) << e.table;
    lua_pop(L, 2);
  }
  // The sample pack's own scripts still ran before the appended chunk.
  EXPECT_EQ(LookupBulletSetting(constants["BULLET_EFFECT_LAMP"]).name, "EffectLamp");

  {
    StageEvent events(L);
    const struct {
      int32_t stage;
      const char* file;
    } stages[] = {{0, "stage1.csv"},
                  {1, "stage2.csv"},
                  {2, "stage3.csv"},
                  {6, "stageEx.csv"},
                  {255, "stage0.csv"}};
    for (const auto& s : stages) {
      testing::internal::CaptureStdout();
      EXPECT_TRUE(events.Load(*game.packReader, s.stage)) << s.file;
      EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << s.file;
      EXPECT_EQ(events.fileName(), s.file);
      EXPECT_FALSE(events.frameEvents().empty()) << s.file;
    }
  }

  const struct {
    int32_t stage;
    int32_t width, height;
  } maps[] = {{0, 20, 44}, {1, 16, 42}, {2, 48, 36}, {6, 32, 34}};
  for (const auto& m : maps) {
    testing::internal::CaptureStdout();
    LoadMap(game, m.stage);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << m.stage;
    ASSERT_NE(game.stageMap, nullptr);
    EXPECT_EQ(game.stageMap->width, m.width) << m.stage;
    EXPECT_EQ(game.stageMap->height, m.height) << m.stage;
    EXPECT_EQ(game.stageMap->layerCount, 3) << m.stage;
  }

  app::Finalize(game);
  fs::current_path(oldDir);
}

TEST(StagePackStart, TheProgramRunsFromATestBinDir) {
  const stage_pack::TestBinDir bin;
  const e2e::Result run = e2e::Run(bin.path(), {"QV_MAX_FRAMES=30", "QV_UNTHROTTLED=1"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

// A table {v} in the script state, for an actor's vars.
script::bind::LuaRef Args(lua_State* L, double v) {
  lua_newtable(L);
  lua_pushnumber(L, v);
  lua_rawseti(L, -2, 1);
  script::bind::LuaRef ref(L, -1);
  lua_pop(L, 1);
  return ref;
}

// What one actor did until it died or the run ended.
struct Track {
  std::shared_ptr<Bullet> actor;
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  int32_t deathFrame = -1;
  bool chained = false;  // ran its second update function

  void Record(int32_t frame) {
    if (deathFrame >= 0) return;
    if (actor->isdead) {
      deathFrame = frame;
      return;
    }
    minX = std::min(minX, actor->x);
    maxX = std::max(maxX, actor->x);
    minY = std::min(minY, actor->y);
    maxY = std::max(maxY, actor->y);
    chained = chained || actor->tag == "FixtureDiver.leave";
  }
};

TEST(StagePackStart, FixtureEnemiesOfTheirOwnMoveAsTheStagesExpectAndLeave) {
  const stage_pack::TestBinDir bin;
  const fs::path oldDir = fs::current_path();
  Game& game = Game::Instance();
  ASSERT_TRUE(StartGameInProcess(game, bin.path()));
  lua_State* L = script::Script::Instance().state();
  script::ConstantTable& constants = script::ConstantTable::Instance();
  ActorList& enemies = *game.enemyList;

  testing::internal::CaptureStdout();
  // As stage 1 spawns them: a fairy that sways by its args, a diver; and the
  // tutorial's blinker, which stays for its args' frames.
  Track fairy{SpawnBullet(enemies, constants["BULLET_ENEMY_DEBUG1"], constants["ANIM_ENEMY_YGL"],
                          192.0f, -48.0f, 180.0f, 1.5f)};
  fairy.actor->vars = Args(L, 24);
  Track diver{SpawnBullet(enemies, constants["BULLET_ENEMY_DEBUG2"], constants["ANIM_ENEMY_YBR"],
                          96.0f, -16.0f, 180.0f, 0.0f)};
  Track blinker{SpawnBullet(enemies, constants["BULLET_ENEMY_DEBUG7"],
                            constants["ANIM_ENEMY_BALL1"], 64.0f, 80.0f, 0.0f, 0.0f)};
  blinker.actor->vars = Args(L, 60);
  int32_t frame = 0;
  for (; frame < 600 && !enemies.empty(); ++frame) {
    UpdateActorList(enemies);
    PostUpdateActorList(enemies);
    for (Track* t : {&fairy, &diver, &blinker}) t->Record(frame);
    RemoveDeadActors(enemies);
  }
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
  EXPECT_TRUE(enemies.empty());
  EXPECT_LT(frame, 300);

  // The fairy sways 24 pixels each way and leaves at the bottom.
  EXPECT_NEAR(fairy.maxX - fairy.minX, 48.0f, 2.0f);
  EXPECT_GT(fairy.maxY, 280.0f);
  // The diver stops some 75 pixels down, then its second function takes it
  // out at the top.
  EXPECT_TRUE(diver.chained);
  EXPECT_NEAR(diver.maxY, -16.0f + 75.0f, 6.0f);
  EXPECT_LT(diver.minY, -40.0f);
  // The blinker keeps its place and goes after 60 frames.
  EXPECT_EQ(blinker.minY, 80.0f);
  EXPECT_EQ(blinker.maxY, 80.0f);
  EXPECT_NEAR(blinker.deathFrame, 60, 2);

  app::Finalize(game);
  fs::current_path(oldDir);
}

}  // namespace
