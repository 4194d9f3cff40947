// Reading the stage maps out of the pack: the messages of a missing or
// malformed file, the map kept or replaced per stage, and the files released.
#include <gtest/gtest.h>

#include <string>

#include "core/game.h"
#include "fake_engine.h"
#include "fmf_fixture.h"
#include "stage/fmf_pack.h"
#include "stage/map_load.h"
#include "stage/map_record.h"

namespace {

// kCannotOpen is the exact text the loader prints when a file cannot be opened, either because it
// is missing from the pack or because there is no pack reader. kBadFormat is the text it prints
// when the bytes do not parse.
constexpr const char* kCannotOpen = "マップファイルを開けませんでした。\n";
constexpr const char* kBadFormat = "マップファイルのフォーマットが不正です。\n";

// A pack reader of the fake engine over `engine.pack`, set as the game's.
class MapLoadTest : public ::testing::Test {
 protected:
  // Builds a core from the fake engine, opens stg0.spb and installs a pack reader over it as the
  // game's. It then records the live object count, so that TearDown can spot a map file left
  // unreleased.
  void SetUp() override {
    library_ = engine_.Library();
    library_->Load();
    core_ = library_->FindCreateCore()();
    Selene::IFileManager* files = core_->GetFileManager();
    Selene::IFile* pack = files->OpenPack("stg0.spb", 0);
    game().packReader = files->CreatePackReader(pack);
    // The test keeps no pack handle of its own; only the reader is released, in TearDown.
    pack->Release();
    liveBefore_ = engine_.live;
  }
  void TearDown() override {
    EXPECT_EQ(engine_.live, liveBefore_) << "a map file was not released";
    delete game().stageMap;
    game().stageMap = nullptr;
    game().packReader->Release();
    game().packReader = nullptr;
    core_->Release();
    // After the map, the reader and the core are released, no engine object may remain.
    EXPECT_EQ(engine_.live, 0);
  }

  static Game& game() { return Game::Instance(); }
  // Returns a reference into the fake pack, so a test can store file bytes under a name.
  std::string& Pack(const std::string& name) { return engine_.pack[name]; }

 private:
  fake::Engine engine_;
  std::unique_ptr<EngineLibrary> library_;
  Selene::ICore* core_ = nullptr;
  int32_t liveBefore_ = 0;
};

TEST_F(MapLoadTest, LoaderReportsWhatItCannotReadAndLeavesTheMapEmpty) {
  Pack("good.fmf") = FmfFixture("chips_and_spawn.txt");
  Pack("nine_bits.fmf") = FmfHeader(1, 1, 1, 9) + "\x01";
  // 4 x 4 x 2 needs 32 cell bytes, so 31 is one short.
  Pack("short.fmf") = FmfHeader(4, 4, 2) + std::string(31, '\x01');
  Pack("no_layer.fmf") = FmfHeader(4, 4, 0);
  const struct {
    const char* file;
    bool reads;
    const char* output;
  } cases[] = {
      {"good.fmf", true, ""},
      {"missing.fmf", false, kCannotOpen},
      {"nine_bits.fmf", false, kBadFormat},
      {"short.fmf", false, kBadFormat},
      {"no_layer.fmf", false, kBadFormat},
  };
  for (const auto& c : cases) {
    // Each case starts from a non-empty map, so a failed load can be seen to clear the sizes and
    // cells rather than keep the old contents.
    StageMap map = FixtureMap("spawn_only.txt");  // what was there before
    ::testing::internal::CaptureStdout();
    const bool read = LoadFmfMap(c.file, game().packReader, map);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.output) << c.file;
    EXPECT_EQ(read, c.reads) << c.file;
    if (c.reads) {
      EXPECT_EQ(map.width, 4) << c.file;
      EXPECT_EQ(map.layerCount, 3) << c.file;
    } else {
      EXPECT_EQ(map.layerCount, 0) << c.file;
      EXPECT_EQ(map.width, 0) << c.file;
      EXPECT_EQ(map.height, 0) << c.file;
      EXPECT_TRUE(map.cells.empty()) << c.file;
    }
  }
}

TEST_F(MapLoadTest, LoaderWithoutPackReportsTheFileUnopened) {
  StageMap map = FixtureMap("animated.txt");
  ::testing::internal::CaptureStdout();
  // With no pack reader, the load fails with the cannot-open message and the map is still cleared.
  EXPECT_FALSE(LoadFmfMap("map1.fmf", nullptr, map));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), kCannotOpen);
  EXPECT_EQ(map.layerCount, 0);
}

TEST_F(MapLoadTest, EachStageReadsItsFileAndOtherIdsKeepTheMap) {
  // Each file is told apart by its width.
  Pack("map1.fmf") = FmfFilled(1, 1, 2, 1);
  // The widths 1, 2, 3 and 7 identify the file read: stage 0 reads map1, 1 reads map2, 2 reads
  // map3, and 6 reads mapEx, hence width stage + 1.
  Pack("map2.fmf") = FmfFilled(2, 1, 2, 1);
  Pack("map3.fmf") = FmfFilled(3, 1, 2, 1);
  Pack("mapEx.fmf") = FmfFilled(7, 1, 2, 1);
  ASSERT_EQ(game().stageMap, nullptr);
  // The tutorial before any stage: still no map.
  EXPECT_TRUE(LoadMap(game(), 255));
  EXPECT_EQ(game().stageMap, nullptr);
  for (int32_t stage : {0, 1, 2, 6}) {
    EXPECT_TRUE(LoadMap(game(), stage));
    ASSERT_NE(game().stageMap, nullptr);
    EXPECT_EQ(game().stageMap->width, stage + 1) << stage;
    // A second load of the same stage reads the file afresh.
    game().stageMap->At(1, 0, 0) = 0x10;
    EXPECT_TRUE(LoadMap(game(), stage));
    EXPECT_EQ(game().stageMap->At(1, 0, 0), kMapCellEmpty) << stage;
  }
  const StageMap* kept = game().stageMap;
  // These ids load nothing, return true and leave the same map object in place.
  for (int32_t other : {255, 3, 4, 5, 7, -1}) {
    EXPECT_TRUE(LoadMap(game(), other));
    EXPECT_EQ(game().stageMap, kept) << other;
    EXPECT_EQ(game().stageMap->width, 7) << other;
  }
}

TEST_F(MapLoadTest, AStageWhoseFileIsMissingGetsANewEmptyMap) {
  Pack("map1.fmf") = FmfFilled(5, 5, 2, 1);
  LoadMap(game(), 0);
  ASSERT_EQ(game().stageMap->width, 5);
  ::testing::internal::CaptureStdout();
  // A missing file for a real stage still returns true. It prints the cannot-open text and
  // replaces the old width-5 map with an empty one.
  EXPECT_TRUE(LoadMap(game(), 1));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), kCannotOpen);
  ASSERT_NE(game().stageMap, nullptr);
  EXPECT_EQ(game().stageMap->layerCount, 0);
  EXPECT_EQ(game().stageMap->width, 0);
}

}  // namespace
