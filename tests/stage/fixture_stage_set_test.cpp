// The fixture stage set of tests/fixtures/stage/pack/ and the test pack made
// from it: the event files read cleanly through the real parser and, between
// them, use every event the stage runs; the maps read through the real FMF
// reader and fill the field where their stage scrolls; the pack keeps its
// base's entries and adds the fixtures, the maps from the set's own grids.
// The stand-in set of tests/fixtures/standin/ reads cleanly too and brings
// the settings of every enemy its stages spawn.
#include <gtest/gtest.h>
#include <zip.h>
#include <lua.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fmf_grid.h"
#include "script/constant_table.h"
#include "stage/fmf_reader.h"
#include "stage/stage_event_parse.h"
#include "stage_pack.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFixture(const std::string& name,
                        const std::string& dir = stage_pack::FixtureDir()) {
  std::ifstream in(dir + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class FixtureStageSet : public ::testing::Test {
 protected:
  void SetUp() override { L = luaL_newstate(); }
  void TearDown() override {
    parsed.clear();
    lua_close(L);
  }

  // Every event file of the set in `dir` through the parser, with what it
  // reported.
  void ParseAll(const std::string& dir = stage_pack::FixtureDir()) {
    for (const char* name : stage_pack::kStageFiles) {
      testing::internal::CaptureStdout();
      StageEventQueues q =
          ParseStageEvents(ReadFixture(name, dir), name, script::ConstantTable::Instance(), L);
      reports[name] = testing::internal::GetCapturedStdout();
      parsed[name] = std::move(q);
    }
  }

  lua_State* L = nullptr;
  std::map<std::string, StageEventQueues> parsed;
  std::map<std::string, std::string> reports;
};

TEST_F(FixtureStageSet, EveryEventFileParsesWithoutReports) {
  ParseAll();
  for (const char* name : stage_pack::kStageFiles) {
    EXPECT_EQ(reports[name], "") << name;
    EXPECT_FALSE(parsed[name].frame.empty()) << name;
  }
}

// The stand-in stages are played on top of whatever enemies the sample pack
// brings: their own Lua must set up every enemy type they spawn.
TEST_F(FixtureStageSet, TheStandinFilesParseAndTheirLuaSetsUpTheirEnemies) {
  ParseAll(stage_pack::StandinDir());
  script::ConstantTable& constants = script::ConstantTable::Instance();
  const std::string enemies = stage_pack::FixtureEnemyChunk(stage_pack::StandinDir());
  std::set<std::string> types;
  for (const char* name : stage_pack::kStageFiles) {
    EXPECT_EQ(reports[name], "") << name;
    for (const auto* list : {&parsed[name].frame, &parsed[name].position}) {
      for (const StageEventEntry& e : *list) {
        if (e.type == constants["ENEMY"] || e.type == constants["ENEMY2"]) {
          types.insert(constants.FindBulletName(e.actorType));
        }
      }
    }
  }
  EXPECT_GE(types.size(), 4u);
  for (const std::string& type : types) {
    EXPECT_NE(enemies.find("Setting(" + type + ","), std::string::npos)
        << type << " has no setting in the stand-in Lua";
  }
}

// What the stage tests drive through these files must be in them; an edit
// that loses one of these shows here rather than as a stage test that
// quietly checks nothing.
TEST_F(FixtureStageSet, TogetherTheFilesUseEveryEventTheStageRuns) {
  ParseAll();
  script::ConstantTable& constants = script::ConstantTable::Instance();
  const std::string enemies = ReadFixture("enemies.lua");
  std::set<int32_t> types;
  bool centredText = false, pairAtOnce = false, args = false;
  int32_t positionSpawns = 0;
  for (const auto& [name, q] : parsed) {
    bool skipping = false;
    for (size_t i = 0; i < q.frame.size(); ++i) {
      const StageEventEntry& e = q.frame[i];
      types.insert(e.type);
      if (e.type == constants["TEXT"] && e.align == 1) centredText = true;
      if (e.type == constants["ENEMY"] && e.frame == 30 && i + 1 < q.frame.size() &&
          q.frame[i + 1].type == constants["ENEMY"] && q.frame[i + 1].frame == 0) {
        pairAtOnce = true;
      }
      if (e.type == constants["BGCOLOR"]) {
        EXPECT_LE(e.colour.a, 0.3f) << name << ": the overlay would hide the map";
      }
      if (e.type == constants["SKIP"]) {
        EXPECT_EQ(e.count == 1, !skipping) << name << ": SKIP lines come in pairs";
        skipping = e.count == 1;
      }
    }
    EXPECT_FALSE(skipping) << name << ": a SKIP,1 without its SKIP,0";
    for (const StageEventEntry& e : q.position) types.insert(e.type);
    for (const auto* list : {&q.frame, &q.position}) {
      for (const StageEventEntry& e : *list) {
        if (e.type != constants["ENEMY"] && e.type != constants["ENEMY2"]) continue;
        if (e.args) args = true;
        if (e.type == constants["ENEMY2"]) ++positionSpawns;
        const std::string type = constants.FindBulletName(e.actorType);
        EXPECT_NE(enemies.find("Setting(" + type + ","), std::string::npos)
            << name << ": " << type << " has no setting in enemies.lua";
      }
    }
  }
  for (const char* event :
       {"ENEMY", "ENEMY2", "EFFECT", "SCROLLSPEED", "SCROLLANGLE", "BGCOLOR", "BGM", "TEXT", "FACE",
        "FACESTR", "WAIT", "SKIP", "BGFADEOUT", "BGFADEIN"}) {
    EXPECT_EQ(types.count(constants[event]), 1u) << event;
  }
  EXPECT_TRUE(centredText);
  EXPECT_TRUE(pairAtOnce);
  EXPECT_TRUE(args);
  EXPECT_GE(positionSpawns, 2);
}

TEST(FixtureMaps, ReadWithTheirLayersAndFillTheFieldWhereTheirStageScrolls) {
  const std::map<std::string, std::string> entries = stage_pack::FixtureEntries();
  const struct {
    const char* name;
    int32_t width, height;
    int32_t firstColumn;  // where the stage's scroll starts: x / 16
  } cases[] = {
      {"map1.fmf", 20, 44, 0},
      {"map2.fmf", 16, 42, 0},
      {"map3.fmf", 48, 36, 32},
      {"mapEx.fmf", 32, 34, 16},
  };
  const std::set<uint8_t> objects = {0, 1, 2, 16, 32, 48};  // background objects with looks
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string& bytes = entries.at(c.name);
    const std::optional<StageMap> map =
        ParseFmf(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ASSERT_TRUE(map);
    EXPECT_EQ(map->width, c.width);
    EXPECT_EQ(map->height, c.height);
    ASSERT_EQ(map->layerCount, 3);
    int32_t spawns = 0;
    for (int32_t r = 0; r < map->height; ++r) {
      for (int32_t col = 0; col < map->width; ++col) {
        const uint8_t ground = map->At(0, r, col);
        const uint8_t spawn = map->At(2, r, col);
        if (col < c.firstColumn) {
          EXPECT_EQ(ground, kMapCellEmpty) << "row " << r << " column " << col;
          EXPECT_EQ(map->At(1, r, col), kMapCellEmpty) << "row " << r << " column " << col;
        } else if (col < c.firstColumn + 16) {
          EXPECT_NE(ground, kMapCellEmpty) << "row " << r << " column " << col;
          EXPECT_NE(ground, kMapCellBlank) << "row " << r << " column " << col;
        }
        if (spawn != kMapCellEmpty) {
          ++spawns;
          EXPECT_EQ(objects.count(spawn), 1u) << "row " << r << " column " << col;
          EXPECT_GE(col, c.firstColumn) << "row " << r;
        }
      }
    }
    EXPECT_GE(spawns, 2);
  }
  // The first map places an object in its bottom-left cell, in view from the
  // first frame.
  const std::string& first = entries.at("map1.fmf");
  const std::optional<StageMap> map1 =
      ParseFmf(reinterpret_cast<const uint8_t*>(first.data()), first.size());
  ASSERT_TRUE(map1);
  EXPECT_NE(map1->At(2, 0, 0), kMapCellEmpty);
}

TEST(FmfGrid, DotsAndIndentAreEmptyCellsAndMalformedGridsSayWhy) {
  const std::string header = FmfHeader(3, 2, 2);
  const struct {
    const char* grid;
    std::optional<std::string> bytes;
    const char* error;  // a part of the reason, for malformed grids
  } cases[] = {
      {"layer\n1 . 0f\nA0 ff .\nlayer\n. . .\n. 10 .\n",
       header + std::string("\x01\xff\x0f\xa0\xff\xff\xff\xff\xff\xff\x10\xff", 12), ""},
      {"indent 2\nlayer\n1\n2\nlayer\n.\n3\n",
       header + std::string("\xff\xff\x01\xff\xff\x02\xff\xff\xff\xff\xff\x03", 12), ""},
      {"# nothing\n", std::nullopt, "without cells"},
      {"01 02\n", std::nullopt, "before the first layer"},
      {"layer\n01 2g\n", std::nullopt, "\"2g\""},
      {"layer\n100\n", std::nullopt, "\"100\""},
      {"layer\n01 02\n03\n", std::nullopt, "cells"},
      {"layer\n01\n02\nlayer\n03\n", std::nullopt, "rows"},
  };
  for (const auto& c : cases) {
    std::string error;
    const std::optional<std::string> bytes = FmfFromGrid(c.grid, &error);
    EXPECT_EQ(bytes, c.bytes) << c.grid;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.grid << " gave: " << error;
  }
}

// A small base pack: a script chunk that does not end in a line feed, a
// stored image, a stage file the fixtures replace and a directory.
void WriteBasePack(const std::string& path) {
  int err = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  ASSERT_NE(za, nullptr);
  static const std::pair<const char*, const char*> files[] = {
      {"motion_bin_04.lua", "Last = 1"}, {"img/a.png", "PNG"}, {"stage1.csv", "WAIT,1\n"}};
  const bool deflate[] = {true, false, false};
  for (size_t i = 0; i < 3; ++i) {
    const auto& [name, text] = files[i];
    zip_source_t* src = zip_source_buffer(za, text, std::char_traits<char>::length(text), 0);
    const zip_int64_t index = zip_file_add(za, name, src, 0);
    ASSERT_GE(index, 0);
    zip_set_file_compression(za, static_cast<zip_uint64_t>(index),
                             deflate[i] ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 9);
  }
  ASSERT_GE(zip_dir_add(za, "snd/", 0), 0);
  ASSERT_EQ(zip_close(za), 0);
}

class TestPack : public ::testing::Test {
 protected:
  const TempDir tempDir_{"testpack"};
  const std::string dir = tempDir_.path().string();
};

TEST_F(TestPack, KeepsTheBaseEntriesAndAddsTheFixturesButTheOmittedOnes) {
  WriteBasePack(dir + "/base.spb");
  stage_pack::WriteTestPack(dir + "/base.spb", dir + "/test.spb", {"stage2.csv", "img/a.png"});
  const std::vector<stage_pack::PackEntry> pack = stage_pack::ReadPack(dir + "/test.spb");
  const std::map<std::string, std::string> fixtures = stage_pack::FixtureEntries();

  std::vector<std::string> names;
  for (const auto& e : pack) names.push_back(e.name);
  // Base entries first, in their order; then the fixtures the base lacks.
  EXPECT_EQ(names, (std::vector<std::string>{"motion_bin_04.lua", "stage1.csv", "snd/", "map1.fmf",
                                             "map2.fmf", "map3.fmf", "mapEx.fmf", "stage0.csv",
                                             "stage3.csv", "stageEx.csv"}));
  ASSERT_EQ(pack.size(), 10u);
  EXPECT_EQ(pack[0].data, "Last = 1\n" + stage_pack::FixtureEnemyChunk());
  EXPECT_TRUE(pack[0].compressed);
  // A replaced entry takes the fixture's bytes and keeps the base's storage.
  EXPECT_EQ(pack[1].data, fixtures.at("stage1.csv"));
  EXPECT_FALSE(pack[1].compressed);
  for (size_t i = 3; i < pack.size(); ++i) {
    EXPECT_EQ(pack[i].data, fixtures.at(pack[i].name)) << pack[i].name;
    // Maps stored, stage files deflated.
    EXPECT_EQ(pack[i].compressed, fs::path(pack[i].name).extension() == ".csv") << pack[i].name;
  }
}

TEST_F(TestPack, FromTheSamplePackHoldsAllOfItWithTheFixtureStagesInPlace) {
  const char* bin = std::getenv("QV_BIN_DIR");
  ASSERT_NE(bin, nullptr);
  const std::string sample = std::string(bin) + "/stg0.spb";
  stage_pack::WriteTestPack(sample, dir + "/stg0.spb");
  const std::vector<stage_pack::PackEntry> base = stage_pack::ReadPack(sample);
  const std::vector<stage_pack::PackEntry> pack = stage_pack::ReadPack(dir + "/stg0.spb");
  const std::map<std::string, std::string> fixtures = stage_pack::FixtureEntries();
  // The sample pack has stages and maps of its own: the fixtures take their
  // places.
  ASSERT_EQ(pack.size(), base.size());
  std::set<std::string> replaced;
  for (size_t i = 0; i < base.size(); ++i) {
    SCOPED_TRACE(base[i].name);
    EXPECT_EQ(pack[i].name, base[i].name);
    EXPECT_EQ(pack[i].compressed, base[i].compressed);
    if (base[i].name == "motion_bin_04.lua") {
      EXPECT_EQ(pack[i].data.substr(0, base[i].data.size()), base[i].data);
      EXPECT_NE(pack[i].data.find("FixtureKeeper = {"), std::string::npos);
    } else if (const auto it = fixtures.find(base[i].name); it != fixtures.end()) {
      EXPECT_EQ(pack[i].data, it->second);
      replaced.insert(base[i].name);
    } else {
      EXPECT_EQ(pack[i].data, base[i].data);
    }
  }
  std::set<std::string> expected(std::begin(stage_pack::kStageFiles),
                                 std::end(stage_pack::kStageFiles));
  expected.insert(std::begin(stage_pack::kMapFiles), std::end(stage_pack::kMapFiles));
  EXPECT_EQ(replaced, expected);
}

// A set's maps are written from its own grids, whatever the other sets or
// the sample content hold.
TEST_F(TestPack, TakesTheMapsFromTheSetsOwnGrids) {
  const std::string set = dir + "/set/";
  fs::copy(stage_pack::FixtureDir(), set);
  const std::string grid = "layer\n01 02\n03 04\n";
  std::ofstream(set + "map2.txt", std::ios::binary) << grid;
  const std::map<std::string, std::string> own = stage_pack::FixtureEntries(set);
  const std::map<std::string, std::string> common = stage_pack::FixtureEntries();
  EXPECT_EQ(own.at("map2.fmf"), FmfFromGrid(grid).value_or("(malformed)"));
  EXPECT_NE(own.at("map2.fmf"), common.at("map2.fmf"));
  for (const char* map : {"map1.fmf", "map3.fmf", "mapEx.fmf"}) {
    EXPECT_EQ(own.at(map), common.at(map)) << map;
  }
}

}  // namespace
