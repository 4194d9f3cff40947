/*
 * Tests Game::RecordResult. It files a run into the ranking table chosen by result state and mild
 * setting, saves hiscore.dat, and writes a replay under "replay/" named from the time it is given.
 * RecordResultTest points game.replayData at a fresh Replay before each test and clears that
 * pointer and the hiscore refusal flag afterwards. One fixed time keeps replay names and entry
 * dates predictable.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/game.h"
#include "core/hiscore.h"
#include "core/replay.h"
#include "record_files.h"

namespace {

// A fixed clock, so the replay's file name and the entry's date are known in advance.
constexpr platform::LocalTime kNow{2026, 3, 4, 5, 6, 7, 0};

// Only score and result state vary. Secret and player type are fixed, and player type 1 is what
// the replay header must carry.
RunResult RunOf(int64_t score, int32_t resultState) {
  RunResult run;
  run.score = score;
  run.resultState = resultState;
  run.secret = 2;
  run.playerType = 1;
  return run;
}

// Each test records into a fresh replay in its own directory with "replay".
class RecordResultTest : public RecordFiles {
 protected:
  void SetUp() override {
    RecordFiles::SetUp();
    std::filesystem::create_directory("replay");
    // RecordResult records into game.replayData. Tear-down nulls it, so Game never keeps a pointer
    // to a destroyed fixture member.
    game.replayData = &replay;
    // A refusal flag left by an earlier test would make this one set a file aside.
    game.hiscoreRefused = false;
  }
  void TearDown() override {
    game.replayData = nullptr;
    game.hiscoreRefused = false;
    RecordFiles::TearDown();
  }
  Replay replay;
};

}  // namespace

TEST_F(RecordResultTest, EntersTheTableOfTheResult) {
  struct Case {
    int32_t mild, resultState, table;
  } cases[] = {{0, 5, kTableNormal}, {1, 5, kTableMild}, {2, 5, kTableMild},
               {1, 17, kTableEx},    {0, 18, kTableEx},  {1, 16, kTableMild}};
  for (const Case& c : cases) {
    // Each case starts from Reset, so the one-entry count belongs to that case alone.
    Reset();
    game.settings.mild = c.mild;
    game.RecordResult(RunOf(500, c.resultState), kNow);
    for (int32_t t = 0; t < 3; ++t) {
      EXPECT_EQ(game.rankingTables[t].size(), t == c.table ? 1u : 0u)
          << c.mild << " " << c.resultState << " table " << t;
    }
  }
}

TEST_F(RecordResultTest, EqualScoreGoesBelowAndZeroAfterAFullTableIsNotSaved) {
  Write("hiscore.dat", FullHiscore());
  game.LoadHiscore();
  game.RecordResult(RunOf(105, 5), kNow);  // equals an entry: below it
  ASSERT_GE(game.rankingTables[0].size(), 6u);
  EXPECT_EQ(game.rankingTables[0][4].score, 105);
  EXPECT_EQ(game.rankingTables[0][4].year, 2005);  // the older one stays above
  EXPECT_EQ(game.rankingTables[0][5].score, 105);
  EXPECT_EQ(game.rankingTables[0][5].year, 2026);

  // A 0 score still joins the in-memory table, making 12 rows, but only the best ten reach the
  // file.
  game.RecordResult(RunOf(0, 5), kNow);
  EXPECT_EQ(game.rankingTables[0].back().score, 0);
  EXPECT_EQ(game.rankingTables[0].size(), 12u);
  const Bytes saved = Read("hiscore.dat");
  // An 8-byte header plus three tables of ten 48-byte records: 8 + 3*480 = 1448.
  ASSERT_EQ(saved.size(), 1448u);
  // Tenth NORMAL row on disk: the lowest of the ten best (101), not the 0.
  EXPECT_EQ(saved[8 + 9 * 48], 101);
}

// The name is copied into the settings before recording, and mild 1 with state 7 files the run in
// MILD (table 1). The replay and that entry must both carry it.
TEST_F(RecordResultTest, StampsTheReplayWithTheNameHeldAtRecording) {
  replay.stageStarts[0].score = 0;
  replay.stageStarts[1].score = 300;
  std::strcpy(game.settings.name, "LATER");
  game.settings.mild = 1;
  game.RecordResult(RunOf(12345, 7), kNow);

  Replay loaded;
  std::string reason;
  ASSERT_TRUE(loaded.Load("replay/replay_20260304_050607.dat", &reason)) << reason;
  EXPECT_STREQ(loaded.header.name, "LATER");
  EXPECT_EQ(loaded.header.score, 12345);
  EXPECT_EQ(loaded.header.resultState, 7);
  EXPECT_EQ(loaded.header.playerType, 1);
  EXPECT_EQ(loaded.header.mild, 1);
  EXPECT_EQ(loaded.header.year, 2026);
  EXPECT_EQ(loaded.header.month, 3);
  EXPECT_EQ(loaded.header.day, 4);
  // Stage 1's start score is carried over, while stage 2, whose start the test never set, reads
  // back as -1.
  EXPECT_EQ(loaded.header.stageScores[1], 300);
  EXPECT_EQ(loaded.header.stageScores[2], -1);
  EXPECT_STREQ(game.rankingTables[1][0].name, "LATER");
}

// The plain file and the directory hold the first two names, so the two recordings land on _3 and
// then _4. The existing file is left byte for byte.
TEST_F(RecordResultTest, ATakenReplayNameGetsANumberBeforeTheExtension) {
  Write("replay/replay_20260304_050607.dat", Bytes{'x'});
  std::filesystem::create_directory("replay/replay_20260304_050607_2.dat");  // a directory too
  game.RecordResult(RunOf(1, 5), kNow);
  game.RecordResult(RunOf(2, 5), kNow);
  EXPECT_EQ(Read("replay/replay_20260304_050607.dat"), Bytes{'x'});
  Replay loaded;
  ASSERT_TRUE(loaded.Load("replay/replay_20260304_050607_3.dat"));
  EXPECT_EQ(loaded.header.score, 1);
  ASSERT_TRUE(loaded.Load("replay/replay_20260304_050607_4.dat"));
  EXPECT_EQ(loaded.header.score, 2);
}

// A file one byte short is refused on load. Only the first save sets it aside, so two recordings
// print exactly one line, and the file is then rewritten at full size.
TEST_F(RecordResultTest, ARefusedRankingFileIsKeptAsBadBeforeItIsWritten) {
  Bytes cut = FullHiscore();
  cut.pop_back();
  Write("hiscore.dat", cut);
  game.LoadHiscore();
  testing::internal::CaptureStdout();
  game.RecordResult(RunOf(9, 5), kNow);
  game.RecordResult(RunOf(8, 5), kNow);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "hiscore.dat was refused when read: kept as hiscore.dat.bad\n");
  EXPECT_EQ(Read("hiscore.dat.bad"), cut);
  EXPECT_EQ(Read("hiscore.dat").size(), 1448u);

  // A sound or missing file is not set aside.
  Reset();
  // This load is no refusal, so the recording that follows sets nothing aside.
  game.LoadHiscore();
  // The earlier copy is removed, so the check below sees only what this recording did.
  std::filesystem::remove("hiscore.dat.bad");
  game.RecordResult(RunOf(7, 5), kNow);
  EXPECT_FALSE(Exists("hiscore.dat.bad"));
}
