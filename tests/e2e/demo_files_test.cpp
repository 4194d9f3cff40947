// The title's demonstrations the build records (tools/demorec, from the
// input scripts of content/demos/) on the sample pack: recording again gives
// the same bytes; each file holds one TYPE-A, MILD-off run of its stage from
// a fresh start record; and each plays back on the title's path, whatever
// the viewer's MILD, with the recording's play state in every frame, to the
// frame where the recording stopped.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "actors/player.h"
#include "actors/player_select.h"
#include "core/game.h"
#include "core/replay.h"
#include "core/scene_list.h"
#include "core/sprite_text.h"
#include "program_fixture.h"
#include "stage/scene_stage.h"
#include "stage/state_hash.h"
#include "stage_harness.h"
#include "support/temp_dir.h"
#include "text_draws.h"

namespace {

namespace fs = std::filesystem;
using e2e::ReadFile;

struct DemoCase {
  const char* file;
  int32_t stage;
  int32_t slot;
};
constexpr DemoCase kDemos[] = {
    {"demo0.dat", 255, 0},
    {"demo.dat", 0, 0},
    {"demo2.dat", 1, 1},
};

fs::path DemoBinDir() {
  const char* bin = std::getenv("QV_BIN_DIR");
  return bin != nullptr ? bin : ".";
}

fs::path DemoScripts() {
  const char* source = std::getenv("QV_SOURCE_DIR");
  return fs::path(source != nullptr ? source : ".") / "content" / "demos";
}

// Runs the recorder into `out` (and its hash lines into `hashes`).
void Record(const fs::path& out, const fs::path& hashes) {
  const std::string command = std::string(QV_DEMOREC) + " '" + DemoBinDir().string() + "' '" +
                              DemoScripts().string() + "' '" + out.string() + "' '" +
                              hashes.string() + "' >'" + (hashes / "log.txt").string() + "' 2>&1";
  fs::create_directories(hashes);
  const int status = std::system(command.c_str());
  ASSERT_EQ(status, 0) << ReadFile(hashes / "log.txt");
}

// The hashes of a recorder's NAME.hash file, in frame order.
std::vector<uint64_t> RecordedHashes(const fs::path& file) {
  std::vector<uint64_t> hashes;
  std::istringstream lines(ReadFile(file));
  int32_t frame = 0;
  std::string hex;
  while (lines >> frame >> hex) {
    EXPECT_EQ(frame, static_cast<int32_t>(hashes.size()) + 1) << file;
    hashes.push_back(std::stoull(hex, nullptr, 16));
  }
  return hashes;
}

// One recording in a temporary directory, with the sample pack and the engine
// module beside it, shared by the tests of this file.
class DemoFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir("demofiles");
    Record(dir_->path() / "replay", dir_->path() / "hashes");
    for (const char* file : {"Selene.so", "stg0.spb"}) {
      std::error_code ec;
      fs::create_hard_link(DemoBinDir() / file, dir_->path() / file, ec);
      if (ec) fs::copy_file(DemoBinDir() / file, dir_->path() / file);
    }
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static const fs::path& Dir() { return dir_->path(); }

 private:
  static TempDir* dir_;
};

TempDir* DemoFiles::dir_ = nullptr;

// The build's files come from a run of the recorder too: the recording above
// is a second run, which must give the same bytes.
TEST_F(DemoFiles, RecordingAgainGivesTheBuildsBytes) {
  for (const DemoCase& demo : kDemos) {
    SCOPED_TRACE(demo.file);
    const std::string bytes = ReadFile(Dir() / "replay" / demo.file);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes, ReadFile(DemoBinDir() / "replay" / demo.file))
        << "a second recording differs from the build's file (or the build's file is stale)";
  }
}

TEST_F(DemoFiles, EachHoldsOneFreshTypeARunOfItsStage) {
  for (const DemoCase& demo : kDemos) {
    SCOPED_TRACE(demo.file);
    Replay replay;
    std::string reason;
    ASSERT_TRUE(replay.Load((Dir() / "replay" / demo.file).string(), &reason)) << reason;
    EXPECT_EQ(replay.header.version, kReplayVersion);
    EXPECT_EQ(replay.header.playerType, 0);
    EXPECT_EQ(replay.header.mild, 0);
    EXPECT_EQ(replay.stageStarts[demo.slot], StageStartRecord{});
    for (int32_t slot = 0; slot < kReplayStageSlots; ++slot) {
      EXPECT_EQ(replay.header.stageScores[slot], slot == demo.slot ? 0 : -1) << slot;
      if (slot != demo.slot) {
        EXPECT_TRUE(replay.stageInputs[slot].empty()) << slot;
      }
    }
    // Recorded to the title's end of the demonstration: the stage is still
    // playing there (the playback test holds it to the recording frame by
    // frame).
    const size_t words = replay.stageInputs[demo.slot].size();
    EXPECT_EQ(words, static_cast<size_t>(DemoEndFrame(demo.stage)) + 1) << "cut short";
    // The demonstrations play: every move, the shot, a bomb and the option
    // switch occur in the recorded input (field k of a word in bits 2k, 2k+1;
    // buttons 3, 4, 5 in fields 7, 8, 9).
    uint32_t fields = 0;
    for (uint32_t word : replay.stageInputs[demo.slot]) fields |= word;
    const struct {
      int32_t field;
      const char* what;
    } used[] = {{0, "up"},   {1, "down"}, {2, "left"},  {3, "right"},
                {7, "shot"}, {8, "bomb"}, {9, "option"}};
    for (const auto& u : used) EXPECT_NE(fields & (3u << (2 * u.field)), 0u) << u.what;
  }
}

// The tutorial's, the first and the second stage's demonstration, each with
// the viewer's MILD off and on.
struct PlaybackCase {
  DemoCase demo;
  int32_t mild;
};

void PrintTo(const PlaybackCase& c, std::ostream* os) { *os << c.demo.file << " MILD " << c.mild; }

class DemoPlayback : public DemoFiles, public ::testing::WithParamInterface<PlaybackCase> {};

TEST_P(DemoPlayback, PlaysTheRecordingFrameByFrameBackToTheTitle) {
  const PlaybackCase& c = GetParam();
  const std::vector<uint64_t> recorded =
      RecordedHashes(Dir() / "hashes" / fs::path(c.demo.file).replace_extension(".hash"));
  ASSERT_FALSE(recorded.empty());

  StageRunHooks hooks;
  hooks.maxFrames = static_cast<int32_t>(recorded.size()) + 30;
  StageHarness h(Dir().string(), hooks);
  ASSERT_TRUE(h.started());
  Game& g = h.game();
  g.settings.mild = c.mild;
  // As the title starts a demonstration.
  const std::string file = std::string("replay/") + c.demo.file;
  ASSERT_TRUE(g.replayData->Load(file));
  SelectPlayer(g, 0);
  g.ClearRunCounters();
  const SceneActorsTest1& stage = h.PushStage(c.demo.stage, true, true, file.c_str());

  std::vector<uint64_t> played;
  int32_t fewestLives = StageStartRecord{}.life;
  h.Run([&](const SceneActorsTest1& s) {
    if (&s != &stage) return;
    played.push_back(StageStateHash(g, s));
    fewestLives = std::min(fewestLives, g.player->life);
  });
  ASSERT_EQ(played.size(), recorded.size()) << "the playback left its stage elsewhere";
  // In the title's last frame of a demonstration the playback clears the
  // shots and effects before that frame's hash, which the live recording
  // does not: every frame before it is the recording's.
  const bool endFrame = static_cast<int32_t>(played.size()) == DemoEndFrame(c.demo.stage) + 1;
  const size_t same = endFrame ? played.size() - 1 : played.size();
  for (size_t i = 0; i < same; ++i) {
    ASSERT_EQ(played[i], recorded[i]) << "first difference in stage frame " << i;
  }
  ASSERT_FALSE(g.sceneList->empty());
  EXPECT_EQ(g.sceneList->Top()->scene, SCENE_TITLE);
  // It shows play, not a lost life: one that stops before the title's end
  // frame stops because its stage cleared.
  EXPECT_EQ(fewestLives, StageStartRecord{}.life) << "the demonstration loses a life";
}

// The texts a frame drew twice as large on the play field, left of the side
// panel (the bitmap font at size 2: the captions, "DEMO PLAY"), each with its
// top row, from the glyph draws.
std::vector<std::pair<std::string, float>> LargeTexts(const std::vector<fake::SpriteCall>& calls) {
  std::vector<std::pair<std::string, float>> texts;
  std::istringstream lines(text_draws::Describe(calls));
  std::string line;
  while (std::getline(lines, line)) {
    float x = 0.0f, y = 0.0f, size = 0.0f;
    int used = 0;
    if (std::sscanf(line.c_str(), "%f,%f size %f: %n", &x, &y, &size, &used) == 3 && size == 2.0f &&
        x < 256.0f)
      texts.emplace_back(line.substr(static_cast<size_t>(used)), y);
  }
  return texts;
}

// "DEMO PLAY" blinks over the demonstrations of the stages (the tutorial's
// shows its lessons instead); no caption of the stage may be drawn on its
// rows, where the two would make one unreadable block. The frames' text
// draws are recorded as the title plays each demonstration.
TEST_F(DemoFiles, NoCaptionIsDrawnOnTheRowsOfDemoPlay) {
  for (const DemoCase& demo : {kDemos[1], kDemos[2]}) {
    SCOPED_TRACE(demo.file);
    StageRunHooks hooks;
    hooks.maxFrames = DemoEndFrame(demo.stage) + 30;
    StageHarness h(Dir().string(), hooks);
    ASSERT_TRUE(h.started());
    Game& g = h.game();
    const std::string file = std::string("replay/") + demo.file;
    ASSERT_TRUE(g.replayData->Load(file));
    SelectPlayer(g, 0);
    g.ClearRunCounters();
    const SceneActorsTest1& stage = h.PushStage(demo.stage, true, true, file.c_str());
    fake::RecordingSprites drawn;  // the text drawer's glyphs
    SpriteText* const gameText = g.spriteText;
    SpriteText recording(gameText->height, gameText->priority, &drawn, g.textures);
    g.spriteText = &recording;

    float demoPlayTop = -1.0f;
    std::vector<std::pair<std::string, float>> captions;  // each caption once, with its top row
    int32_t captionFrames = 0;
    h.Run([&](const SceneActorsTest1& s) {
      if (&s != &stage) return;
      for (const auto& [text, top] : LargeTexts(drawn.calls)) {
        if (text.rfind("DEMO", 0) == 0) {
          demoPlayTop = top;
        } else if (text[0] != '*') {  // a pop-up of a ratio past 55 is large too
          ++captionFrames;
          if (std::find(captions.begin(), captions.end(), std::make_pair(text, top)) ==
              captions.end())
            captions.emplace_back(text, top);
        }
      }
      drawn.calls.clear();
    });
    g.spriteText = gameText;

    ASSERT_GE(demoPlayTop, 0.0f) << "\"DEMO PLAY\" was never drawn";
    ASSERT_GT(captionFrames, 0) << "no caption was drawn";
    for (const auto& [text, top] : captions) {
      EXPECT_TRUE(top + 16.0f <= demoPlayTop || top >= demoPlayTop + 16.0f)
          << "\"" << text << "\" at row " << top << ", \"DEMO PLAY\" at row " << demoPlayTop;
    }
  }
}

std::string PlaybackName(const ::testing::TestParamInfo<PlaybackCase>& param) {
  const std::string name = param.param.demo.stage == 255 ? "Tutorial"
                           : param.param.demo.stage == 0 ? "Stage1"
                                                         : "Stage2";
  return name + (param.param.mild != 0 ? "MildOn" : "MildOff");
}

INSTANTIATE_TEST_SUITE_P(Demos, DemoPlayback,
                         ::testing::Values(PlaybackCase{kDemos[0], 0}, PlaybackCase{kDemos[0], 1},
                                           PlaybackCase{kDemos[1], 0}, PlaybackCase{kDemos[1], 1},
                                           PlaybackCase{kDemos[2], 0}, PlaybackCase{kDemos[2], 1}),
                         PlaybackName);

}  // namespace
