// The test pack of whole stages on the real engine: the program starts from
// a test bin directory with the fixture enemies' chunk run, and the pack
// reader serves every fixture stage file and map to the stage's own loaders.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <filesystem>
#include <string>

#include "app/shutdown.h"
#include "core/game.h"
#include "core/registry.h"
#include "game_start.h"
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

}  // namespace
