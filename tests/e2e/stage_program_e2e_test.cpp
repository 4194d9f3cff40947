// The real program on the test pack of whole stages, headless and
// unthrottled, driven from the title by scripted keys and watched through its
// QV_STATE_HASH file: GAME START plays stages 0, 1 and 2 to their clears, each
// left through its result screen, and goes back to the title, the same way on
// every run; the tutorial item plays the tutorial until the cancel key; a
// missing stage file is reported in its box and that stage clears empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/replay.h"
#include "program_fixture.h"
#include "stage_pack.h"

namespace {

using e2e::ReadFile;

namespace fs = std::filesystem;

// Keys on the title (its menu reads input from frame 119): Z decides,
// down moves the cursor (the tutorial is the second item), X cancels. GAME
// START opens the player select, where Z takes TYPE-A.
const std::string kGameStart = "200 44\n202\n204 44\n206\n";
const std::string kTutorial = "200 208\n202\n210 44\n212\n";
// GAME START, then Z on each stage's result screen (it takes a button from
// some 250 frames after it opens) as the three clears of the test pack fall.
const std::string kGameStartThroughResults =
    kGameStart + "1368 44\n1370\n2408 44\n2410\n3227 44\n3229\n";

struct StageProgramRun {
  int exitCode = -1;
  std::string out, err;
  std::string hashFile;  // the QV_STATE_HASH file's text
  // The stage frames of each stage played, one entry per stage: the scene's
  // frame count starts again with every stage.
  std::vector<std::vector<int32_t>> stages;
  std::vector<std::string> sceneLines, endLines;  // "scenes ..." and "end ..." lines
};

StageProgramRun RunProgram(const stage_pack::TestBinDir& bin, int32_t maxFrames,
                           const std::string& keys) {
  const fs::path dir = bin.path();
  std::ofstream(dir / "keys.txt") << keys;
  const e2e::Result result =
      e2e::Run(bin.path(), {"QV_UNTHROTTLED=1", "QV_MAX_FRAMES=" + std::to_string(maxFrames),
                            "QV_INPUT_SCRIPT=keys.txt", "QV_STATE_HASH=hashes.txt"});
  StageProgramRun run;
  run.exitCode = result.exitCode;
  run.out = result.out;
  run.err = result.err;
  run.hashFile = ReadFile(dir / "hashes.txt");
  std::istringstream lines(run.hashFile);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (first == "scenes") {
      run.sceneLines.push_back(line);
      continue;
    }
    if (first == "end") {
      run.endLines.push_back(line);
      continue;
    }
    const int32_t frame = std::stoi(first);
    if (run.stages.empty() || frame <= run.stages.back().back()) run.stages.emplace_back();
    run.stages.back().push_back(frame);
  }
  return run;
}

void ExpectCleanRun(const StageProgramRun& run) {
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.find("ERROR"), std::string::npos) << run.out;
  EXPECT_EQ(run.err.find("(line "), std::string::npos) << run.err;
}

TEST(StageProgram, GameStartPlaysThreeStagesToTheirClearsTheSameWayEveryRun) {
  const stage_pack::TestBinDir bin;
  const StageProgramRun first = RunProgram(bin, 3600, kGameStartThroughResults);
  ExpectCleanRun(first);
  ASSERT_EQ(first.stages.size(), 3u) << first.err;
  // Each stage runs frame after frame from its start to its clear (the fixture
  // stages clear some 600 to 900 frames in), and the run then stays on the
  // title: no stage frame follows.
  for (const std::vector<int32_t>& frames : first.stages) {
    EXPECT_LE(frames.front(), 1);
    EXPECT_EQ(frames.back() - frames.front() + 1, static_cast<int32_t>(frames.size()));
    EXPECT_GT(frames.back(), 550);
    EXPECT_LT(frames.back(), 1000);
  }
  size_t played = 0;
  for (const auto& frames : first.stages) played += frames.size();
  EXPECT_LT(played, 3600u - 3u * 250u - 300u) << "the run did not go back to the title";

  // The log's stack and stage-end lines: the title first, each stage ended at
  // its last frame, and the first loop's all clear recorded as area 13.
  ASSERT_FALSE(first.sceneLines.empty());
  EXPECT_EQ(first.sceneLines.front(), "scenes 7");
  EXPECT_GE(std::count(first.sceneLines.begin(), first.sceneLines.end(), "scenes 2"), 3);
  ASSERT_EQ(first.endLines.size(), 3u) << first.hashFile;
  for (size_t i = 0; i < 3; ++i) {
    std::istringstream words(first.endLines[i]);
    std::string end;
    int32_t stage = -1, frame = -1, lives = 0, secret = 0, area = -1;
    int64_t score = -1;
    words >> end >> stage >> frame >> score >> lives >> secret >> area;
    EXPECT_EQ(stage, static_cast<int32_t>(i));
    EXPECT_EQ(frame, first.stages[i].back());
    EXPECT_GE(score, 0);
    if (i == 2) {
      EXPECT_EQ(area, 13) << first.endLines[i];
    }
  }

  const StageProgramRun second = RunProgram(bin, 3600, kGameStartThroughResults);
  EXPECT_EQ(second.hashFile, first.hashFile);
}

TEST(StageProgram, TheTutorialItemPlaysUntilTheCancelKey) {
  const stage_pack::TestBinDir bin;
  // The tutorial plays "replay/demo0.dat": here one of free input.
  fs::create_directories(bin.path() + "/replay");
  ASSERT_TRUE(Replay().Save(bin.path() + "/replay/demo0.dat", {2024, 1, 2, 3, 4, 5, 0}));
  // Cancel 400 frames after the tutorial started; the run then goes on on
  // the title (idle demonstrations start only after 1200 frames there).
  const StageProgramRun run = RunProgram(bin, 900, kTutorial + "610 45\n612\n");
  ExpectCleanRun(run);
  ASSERT_EQ(run.stages.size(), 1u);
  EXPECT_NEAR(run.stages[0].back(), 400, 5);
}

TEST(StageProgram, AMissingStageFileIsReportedAndItsStageClearsEmpty) {
  const stage_pack::TestBinDir bin(std::set<std::string>{"stage2.csv"});
  const StageProgramRun run = RunProgram(bin, 1900, kGameStartThroughResults);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.err.find(".\\stageevent (line 280)"), std::string::npos) << run.err;
  ASSERT_GE(run.stages.size(), 2u);
  // Nothing to wait for: the clear comes 300 frames in.
  EXPECT_NEAR(run.stages[1].back(), 300, 3);
}

}  // namespace
