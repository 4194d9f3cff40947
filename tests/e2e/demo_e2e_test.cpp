// The real program on the test pack of whole stages, headless, left idle on
// the title: after 1200 idle frames it plays the tutorial demonstration from
// "replay/demo0.dat". A demonstration file made here with the program's own
// replay code plays its recorded input (other input, other play; the same
// file, the same play); with no demonstration files each one in turn is
// skipped, one line naming it, and the title stays.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/replay.h"
#include "program_fixture.h"
#include "stage_pack.h"

namespace {

using e2e::ReadFile;

namespace fs = std::filesystem;

// The hashes of the stage frames in a QV_STATE_HASH file, in order.
std::vector<std::string> FrameHashes(const std::string& log) {
  std::vector<std::string> hashes;
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line[0] >= '0' && line[0] <= '9') hashes.push_back(line);
  }
  return hashes;
}

struct IdleOutput {
  std::string out;
  std::string hashes;
};

// Runs the program idle for `frames` frames; `demo` (when not empty) is the
// word every tutorial frame of "replay/demo0.dat" holds, otherwise the
// replay folder is empty (the build's demonstrations taken away).
IdleOutput IdleRun(int frames, const std::vector<uint32_t>& demo) {
  const stage_pack::TestBinDir bin;
  const std::string dir = bin.path() + "/";
  fs::remove_all(dir + "replay");
  fs::create_directories(dir + "replay");
  if (!demo.empty()) {
    Replay replay;
    replay.stageInputs[0] = demo;
    EXPECT_TRUE(replay.Save(dir + "replay/demo0.dat", platform::LocalTime{2024, 1, 2, 3, 4, 5, 0}));
  }
  const e2e::Result run = e2e::Run(
      dir,
      {"QV_UNTHROTTLED=1", "QV_MAX_FRAMES=" + std::to_string(frames), "QV_STATE_HASH=hashes.txt"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return IdleOutput{run.out, ReadFile(dir + "hashes.txt")};
}

// Field k of a replay word sits in bits 2k, 2k+1: left is field 2, button 0
// (shot) field 4, 3 a hold.
constexpr uint32_t kHoldLeftAndShoot = (3u << 4) | (3u << 8);
constexpr size_t kWords = 600;

TEST(DemoRun, ATestMadeDemonstrationPlaysItsRecordedInput) {
  const int frames = 1500;  // the demonstration starts near frame 1320
  const IdleOutput still = IdleRun(frames, std::vector<uint32_t>(kWords, 0));
  const IdleOutput moving = IdleRun(frames, std::vector<uint32_t>(kWords, kHoldLeftAndShoot));
  const IdleOutput again = IdleRun(frames, std::vector<uint32_t>(kWords, kHoldLeftAndShoot));

  const std::vector<std::string> a = FrameHashes(still.hashes);
  const std::vector<std::string> b = FrameHashes(moving.hashes);
  ASSERT_GT(a.size(), 100u) << still.out;
  ASSERT_EQ(a.size(), b.size());
  EXPECT_NE(a, b) << "the recorded input changes nothing";
  EXPECT_EQ(b, FrameHashes(again.hashes)) << "the same file plays differently";
  EXPECT_EQ(moving.out.find("skipped"), std::string::npos) << moving.out;
}

TEST(DemoRun, MissingDemonstrationsAreSkippedAndTheTitleStays) {
  // Two idle periods: the tutorial's file, then the first stage's.
  const IdleOutput run = IdleRun(2700, {});
  EXPECT_TRUE(FrameHashes(run.hashes).empty()) << "a stage ran";
  const size_t first = run.out.find("demonstration replay/demo0.dat skipped");
  const size_t second = run.out.find("demonstration replay/demo.dat skipped");
  EXPECT_NE(first, std::string::npos) << run.out;
  EXPECT_NE(second, std::string::npos) << run.out;
  EXPECT_LT(first, second);
}

}  // namespace
