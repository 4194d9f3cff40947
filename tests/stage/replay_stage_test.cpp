// The stage scene's use of the replay: a live run starts from a reset replay
// and records one word per update; a replayed stage loads the file and reads
// its input from it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "actors/bullet.h"
#include "actors/player.h"
#include "actors/scoring.h"
#include "core/achievement.h"
#include "core/replay.h"
#include "core/replay_input.h"
#include "stage_scene_fixture.h"
#include "temp_dir.h"

namespace {

// Stage tests in an empty directory of their own.
class ReplayStageTest : public StageSceneTest {
 protected:
  void SetUp() override {
    StageSceneTest::SetUp();
    workDir_.emplace("replay_stage");
  }
  void TearDown() override {
    workDir_.reset();
    StageSceneTest::TearDown();
  }

 private:
  std::optional<TempWorkDir> workDir_;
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

// While a replay or a demonstration plays nothing unlocks: not at the start
// of a stage (stage 3's start unlocks an achievement in a live run, and a
// replay's first stage starts while the title's "not replaying" still
// holds), not on a score extend nor a bullet vanishing, which reach the table
// through the same flag. A live run of the same steps does unlock.
TEST_F(ReplayStageTest, NothingUnlocksWhileAReplayOrADemonstrationPlays) {
  std::filesystem::create_directory("replay");
  ASSERT_TRUE(Replay().Save("replay/demo.dat", kDate));
  const struct {
    int32_t stage;
    bool replay, demo;
  } cases[] = {{3, false, false}, {3, true, false}, {0, true, true},
               {255, true, true}, {1, true, false}, {6, true, false}};
  Game& g = game();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.stage) + (c.replay ? " replay" : " live") +
                 (c.demo ? " demonstration" : ""));
    while (!g.sceneList->empty()) g.sceneList->Pop();
    g.achievements = std::make_shared<Achievement>();
    g.unlockQueue.clear();
    g.replaying = 0;  // as the title leaves it
    Push(c.stage, c.replay, c.demo);
    ASSERT_NE(g.player, nullptr);
    Frame();
    g.player->score = 300000000;  // past both extends
    g.player->CheckExtend();
    Bullet bullet;
    SpawnVanishEffect(bullet, 4);
    Frame();

    int32_t unlocked = 0;
    for (const AchievementEntry& entry : g.achievements->entries) unlocked += entry.state;
    if (c.replay) {
      EXPECT_TRUE(g.unlockQueue.empty()) << g.unlockQueue.front();
      EXPECT_EQ(unlocked, 0);
    } else {
      EXPECT_FALSE(g.unlockQueue.empty());
      EXPECT_GE(unlocked, 3);  // the stage start, the extends, the vanish
    }
  }
}
