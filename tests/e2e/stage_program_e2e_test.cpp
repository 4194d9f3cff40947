// The real program on the test pack of whole stages, headless and
// unthrottled, driven from the title by scripted keys and watched through its
// QV_STATE_HASH file: GAME START plays stages 0, 1 and 2 to their clears, each
// left through its result screen, and goes back to the title, the same way on
// every run; the tutorial item plays the tutorial until the cancel key; a
// missing stage file is reported in its box and that stage clears empty.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "stage_pack.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Keys on the title (its menu reads input from frame 119): Z decides,
// down moves the cursor (the tutorial is the second item), X cancels.
const std::string kGameStart = "200 44\n202\n";
const std::string kTutorial = "200 208\n202\n210 44\n212\n";
// GAME START, then Z on each stage's result screen (it takes a button from
// some 250 frames after it opens) as the three clears of the test pack fall.
const std::string kGameStartThroughResults =
    kGameStart + "1334 44\n1336\n2374 44\n2376\n3193 44\n3195\n";

struct ProgramRun {
  int exitCode = -1;
  std::string out, err;
  std::string hashFile;  // the QV_STATE_HASH file's text
  // The stage frames of each stage played, one entry per stage: the scene's
  // frame count starts again with every stage.
  std::vector<std::vector<int32_t>> stages;
};

ProgramRun RunProgram(const stage_pack::TestBinDir& bin, int32_t maxFrames,
                      const std::string& keys) {
  const fs::path dir = bin.path();
  std::ofstream(dir / "keys.txt") << keys;
  const std::string command = "cd '" + dir.string() +
                              "' && env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                              "QV_HEADLESS=1 QV_UNTHROTTLED=1 QV_MAX_FRAMES=" +
                              std::to_string(maxFrames) + " QV_INPUT_SCRIPT='" +
                              (dir / "keys.txt").string() + "' QV_STATE_HASH='" +
                              (dir / "hashes.txt").string() + "' ./quorveltan >out.txt 2>err.txt";
  ProgramRun run;
  const int status = std::system(command.c_str());
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  run.out = ReadFile(dir / "out.txt");
  run.err = ReadFile(dir / "err.txt");
  run.hashFile = ReadFile(dir / "hashes.txt");
  std::istringstream lines(run.hashFile);
  int32_t frame = 0;
  std::string hash;
  while (lines >> frame >> hash) {
    if (run.stages.empty() || frame <= run.stages.back().back()) run.stages.emplace_back();
    run.stages.back().push_back(frame);
  }
  return run;
}

void ExpectCleanRun(const ProgramRun& run) {
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.find("ERROR"), std::string::npos) << run.out;
  EXPECT_EQ(run.err.find("(line "), std::string::npos) << run.err;
}

TEST(StageProgram, GameStartPlaysThreeStagesToTheirClearsTheSameWayEveryRun) {
  const stage_pack::TestBinDir bin;
  const ProgramRun first = RunProgram(bin, 3600, kGameStartThroughResults);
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

  const ProgramRun second = RunProgram(bin, 3600, kGameStartThroughResults);
  EXPECT_EQ(second.hashFile, first.hashFile);
}

TEST(StageProgram, TheTutorialItemPlaysUntilTheCancelKey) {
  const stage_pack::TestBinDir bin;
  // Cancel 400 frames after the tutorial started; the run then goes on on
  // the title (idle demonstrations start only after 1200 frames there).
  const ProgramRun run = RunProgram(bin, 900, kTutorial + "610 45\n612\n");
  ExpectCleanRun(run);
  ASSERT_EQ(run.stages.size(), 1u);
  EXPECT_NEAR(run.stages[0].back(), 400, 5);
}

TEST(StageProgram, AMissingStageFileIsReportedAndItsStageClearsEmpty) {
  const stage_pack::TestBinDir bin(std::set<std::string>{"stage2.csv"});
  const ProgramRun run = RunProgram(bin, 1900, kGameStartThroughResults);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.err.find(".\\stageevent (line 280)"), std::string::npos) << run.err;
  ASSERT_GE(run.stages.size(), 2u);
  // Nothing to wait for: the clear comes 300 frames in.
  EXPECT_NEAR(run.stages[1].back(), 300, 3);
}

}  // namespace
