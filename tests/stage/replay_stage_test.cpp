// The stage scene's use of the replay: a live run starts from a reset replay
// and records one word per update; a replayed stage loads the file and reads
// its input from it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/replay.h"
#include "core/replay_input.h"
#include "stage_scene_fixture.h"

namespace {

// Stage tests in an empty directory of their own.
class ReplayStageTest : public StageSceneTest {
 protected:
  void SetUp() override {
    StageSceneTest::SetUp();
    char pattern[] = "/tmp/qv_replay_stage_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
    StageSceneTest::TearDown();
  }

 private:
  std::filesystem::path dir_, old_;
};

constexpr platform::LocalTime kDate{2026, 1, 2, 3, 4, 5, 0};

}  // namespace

TEST_F(ReplayStageTest, AnExRunSavesAFileOfItsOwnStageOnly) {
  Replay& replay = *game().replayData;
  // What an earlier run left.
  replay.stageStarts[0].score = 500;
  replay.stageInputs[0][0] = 7;
  Push(6);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(replay.frameIndex, 3u);
  ASSERT_TRUE(replay.Save("ex.dat", kDate));

  Replay saved;
  ASSERT_TRUE(saved.Load("ex.dat"));
  for (int s = 0; s < 6; ++s) EXPECT_EQ(saved.header.stageScores[s], -1) << s;
  EXPECT_EQ(saved.header.stageScores[6], 0);
  EXPECT_EQ(saved.stageInputs[0], std::vector<uint32_t>(10800, 0));
}

TEST_F(ReplayStageTest, AReplayedStageLoadsItsFileAndReadsItsInput) {
  Replay recorded;
  recorded.stageStarts[1].point = 321;
  recorded.stageInputs[1][2] = kReplayHold << 8;  // button 0 held in frame 2
  std::filesystem::create_directory("replay");
  ASSERT_TRUE(recorded.Save("replay/run.dat", kDate));

  Game& g = game();
  auto scene = std::make_shared<SceneActorsTest1>(1, true, false, "replay/run.dat",
                                                  &recorded.stageStarts[1]);
  g.sceneList->Push(scene);
  EXPECT_EQ(g.input, static_cast<Input*>(g.replayInput));
  EXPECT_EQ(g.replaying, 1);
  EXPECT_EQ(g.replayData->stage, 1);
  EXPECT_EQ(g.replayData->stageInputs[1], recorded.stageInputs[1]);
  scene->frame = 2;
  EXPECT_TRUE(g.input->IsHold(0));
  scene->frame = 3;
  EXPECT_TRUE(g.input->IsFree(0));
  // A replayed stage records nothing.
  Frame();
  EXPECT_EQ(g.replayData->frameIndex, 0u);
}
