// The real program under QV_START_STAGE on the test pack of whole stages,
// headless and unthrottled, watched through its QV_STATE_HASH file: the hook
// starts the named stage of the named loop at once, as the player select
// starts a run, and the program ends when the run is over; the records are
// left as they were; a refused value ends the program with one line before
// anything starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "program_fixture.h"
#include "sample_stages.h"
#include "stage_pack.h"

namespace {

namespace fs = std::filesystem;
using e2e::ReadFile;

struct StartRun {
  e2e::Result result;
  std::vector<std::string> lines;  // the state log
  std::vector<std::string> sceneLines, endLines, frameLines;
};

StartRun RunWithStart(const std::string& dir, const std::vector<std::string>& env,
                      const std::string& keys) {
  std::ofstream(fs::path(dir) / "keys.txt") << keys;
  std::vector<std::string> all{"QV_UNTHROTTLED=1", "QV_INPUT_SCRIPT=keys.txt",
                               "QV_STATE_HASH=hashes.txt"};
  all.insert(all.end(), env.begin(), env.end());
  StartRun run;
  run.result = e2e::Run(dir, all);
  std::istringstream lines(ReadFile(fs::path(dir) / "hashes.txt"));
  for (std::string line; std::getline(lines, line);) {
    run.lines.push_back(line);
    if (line.rfind("scenes", 0) == 0) {
      run.sceneLines.push_back(line);
    } else if (line.rfind("end ", 0) == 0) {
      run.endLines.push_back(line);
    } else {
      run.frameLines.push_back(line);
    }
  }
  return run;
}

// The stage id of an "end STAGE ..." line, -1 for another line.
int32_t EndStage(const std::string& line) {
  std::istringstream words(line);
  std::string end;
  int32_t stage = -1;
  words >> end >> stage;
  return end == "end" ? stage : -1;
}

// Every entry of `dir` (recursively) with its content.
std::map<std::string, std::string> Tree(const std::string& dir) {
  std::map<std::string, std::string> tree;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    tree[fs::relative(e.path(), dir).string()] = e.is_regular_file() ? ReadFile(e.path()) : "/";
  }
  return tree;
}

// Decide (Z) tapped every 20 frames: it shoots in the stage and leaves the
// result and closing screens, which wait for a push.
const std::string kTaps = sample_stages::DecideTaps(0, 3000);

TEST(StageStart, StartsTheNamedStageOfTheNamedLoop) {
  const stage_pack::TestBinDir bin;
  const struct {
    const char* value;
    int32_t stage;
  } cases[] = {
      {"1", 0}, {"2,B", 1}, {"3", 2}, {"ex", 6}, {"0", 255}, {"1,A,2", 3}, {"3,b,2", 5},
  };
  for (const auto& c : cases) {
    const StartRun run = RunWithStart(
        bin.path(), {std::string("QV_START_STAGE=") + c.value, "QV_MAX_FRAMES=1800"}, kTaps);
    EXPECT_EQ(run.result.exitCode, 0) << c.value << run.result.err;
    ASSERT_FALSE(run.lines.empty()) << c.value << run.result.err;
    // No title before the stage: the stage is the first scene, and its first
    // stage frame the program's first.
    EXPECT_EQ(run.lines.front(), "scenes 2") << c.value;
    ASSERT_FALSE(run.frameLines.empty()) << c.value;
    EXPECT_EQ(run.frameLines.front().rfind("1 ", 0), 0u) << c.value << ": " << run.frameLines[0];
    ASSERT_FALSE(run.endLines.empty()) << c.value << ": the stage did not end";
    EXPECT_EQ(EndStage(run.endLines.front()), c.stage) << c.value << ": " << run.endLines[0];
  }
}

// A stage input of tests/routes/ plays through the hook as it stands (its
// frame 0 the stage's first update), as the stage tests play it in process:
// the sample stage 1 route that picks up all six secret items clears the
// stage without a death, with the six, the boss area, and the next stage.
TEST(StageStart, AStageRouteOfTheTestsPlaysAsItStands) {
  const sample_stages::SampleBinDir bin;
  const std::string keys =
      sample_stages::RouteKeys("stage1_secrets_clear.keys") + sample_stages::DecideTaps(3900, 4800);
  const StartRun run = RunWithStart(bin.path(), {"QV_START_STAGE=1", "QV_MAX_FRAMES=4800"}, keys);
  EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
  EXPECT_EQ(run.result.out.find("ERROR"), std::string::npos) << run.result.out;
  ASSERT_FALSE(run.endLines.empty()) << "the stage did not end";
  std::istringstream words(run.endLines.front());
  std::string end;
  int32_t stage = -1, frames = 0, lives = 0, secret = 0, area = -1;
  int64_t score = 0;
  words >> end >> stage >> frames >> score >> lives >> secret >> area;
  EXPECT_EQ(stage, 0) << run.endLines.front();
  EXPECT_EQ(lives, 2) << run.endLines.front();
  EXPECT_EQ(secret, 6) << run.endLines.front();
  EXPECT_EQ(area, 1) << run.endLines.front();  // RS_STAGE1BOSS
  EXPECT_EQ(run.sceneLines.back(), "scenes 2") << "the next stage did not start";
}

// The run is over where the title would come back: the program ends there
// (an idle title would start its demonstrations 1200 frames later).
TEST(StageStart, TheProgramEndsWhenTheRunIsOver) {
  const stage_pack::TestBinDir bin;
  const StartRun run = RunWithStart(bin.path(), {"QV_START_STAGE=EX", "QV_MAX_FRAMES=6000"}, kTaps);
  EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
  ASSERT_EQ(run.endLines.size(), 1u);
  EXPECT_EQ(EndStage(run.endLines.front()), 6);
  ASSERT_FALSE(run.lines.empty());
  EXPECT_EQ(run.lines.back(), "scenes 7");
}

// Stage 1 of TYPE-B through the hook plays frame for frame as the same stage
// started from the title through the player select; TYPE-A plays otherwise.
TEST(StageStart, StartsTheRunAsThePlayerSelectDoes) {
  const stage_pack::TestBinDir bin;
  constexpr int kFrames = 600;
  // Title: Z opens the player select, down takes TYPE-B, Z decides.
  const StartRun fromTitle =
      RunWithStart(bin.path(), {"QV_MAX_FRAMES=" + std::to_string(300 + kFrames)},
                   "200 44\n202\n204 208\n206\n210 44\n212\n");
  const StartRun typeB = RunWithStart(
      bin.path(), {"QV_START_STAGE=1,B", "QV_MAX_FRAMES=" + std::to_string(kFrames)}, "");
  const StartRun typeA = RunWithStart(
      bin.path(), {"QV_START_STAGE=1,A", "QV_MAX_FRAMES=" + std::to_string(kFrames)}, "");
  ASSERT_GE(fromTitle.frameLines.size(), static_cast<size_t>(kFrames)) << fromTitle.result.err;
  ASSERT_EQ(typeB.frameLines.size(), static_cast<size_t>(kFrames)) << typeB.result.err;
  const std::vector<std::string> titleFrames(fromTitle.frameLines.begin(),
                                             fromTitle.frameLines.begin() + kFrames);
  EXPECT_TRUE(typeB.frameLines == titleFrames);
  EXPECT_FALSE(typeA.frameLines == titleFrames);
}

// A run through the hook to the extra stage's clear reaches every place
// that saves a record (the ranking and the replay at the clear, the
// achievements at the end) and leaves the directory as it was: even
// "hiscore.dat" and "acv.dat" that did not load are not set aside, and no
// "replay" directory is made.
TEST(StageStart, LeavesTheRecordsAsTheyWere) {
  const stage_pack::TestBinDir bin;
  fs::remove_all(fs::path(bin.path()) / "replay");
  std::ofstream(fs::path(bin.path()) / "hiscore.dat") << "not a ranking file";
  std::ofstream(fs::path(bin.path()) / "acv.dat") << "not an achievement file";
  std::ofstream(fs::path(bin.path()) / "keys.txt") << kTaps;
  std::ofstream(fs::path(bin.path()) / "hashes.txt");
  const std::map<std::string, std::string> before = Tree(bin.path());

  const StartRun run = RunWithStart(bin.path(), {"QV_START_STAGE=EX", "QV_MAX_FRAMES=6000"}, kTaps);
  EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
  // The clear was recorded as the extra stage's (area 18).
  ASSERT_EQ(run.endLines.size(), 1u);
  std::istringstream words(run.endLines.front());
  std::string end;
  int32_t stage = 0, frames = 0, lives = 0, secret = 0, area = 0;
  int64_t score = 0;
  words >> end >> stage >> frames >> score >> lives >> secret >> area;
  EXPECT_EQ(area, 18) << run.endLines.front();

  std::map<std::string, std::string> after = Tree(bin.path());
  after["hashes.txt"] = before.at("hashes.txt");
  EXPECT_TRUE(after == before) << "the run wrote a record file";
}

// A refused value: exit status 2 and one line on standard error, before the
// program does anything (no directory line, no file made; here not even the
// pack is there to start on).
TEST(StageStart, ARefusedValueEndsTheProgramWithOneLine) {
  const e2e::ProgramDir dir;
  const std::map<std::string, std::string> before = Tree(dir.path());
  for (const char* value : {"4", "1,C", "1,A,3", "EX,A,2", "1,A,1,1", "stage1"}) {
    const e2e::Result result = dir.Run({std::string("QV_START_STAGE=") + value});
    EXPECT_EQ(result.exitCode, 2) << value;
    EXPECT_EQ(result.out, "") << value;
    const std::string head = std::string("QV_START_STAGE=\"") + value + "\" is refused: ";
    EXPECT_EQ(result.err.rfind(head, 0), 0u) << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
  }
  EXPECT_TRUE(Tree(dir.path()) == before);
}

}  // namespace
