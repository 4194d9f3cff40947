// The real program on the test pack of whole stages, headless and
// unthrottled, paused by the scripted pause key: the stage stands still while
// the pause menu and READY show, the menu's title item goes back to the title,
// and its last item ends the program with exit code 0. The captures of the
// menu and of READY are kept in the test's directory for a look.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "program_fixture.h"
#include "stage_pack.h"

namespace {

using e2e::Brightness;
using e2e::ReadFile;

namespace fs = std::filesystem;

// Z (44) decides on the title at frame 200 and again at 260 (a screen
// between the title and the stage takes it; the stage only shoots).
const std::string kStart = "200 44\n202\n260 44\n262\n";
// C (46) pauses, Z decides, the arrows move the cursor (200 up, 208 down).
constexpr int32_t kPauseFrame = 500;

struct PauseRun {
  int exitCode = -1;
  std::string out, err;
  std::vector<std::vector<int32_t>> stages;  // stage frames of each stage played
  fs::path captures;
};

PauseRun RunProgram(const stage_pack::TestBinDir& bin, int32_t maxFrames, const std::string& keys,
                    const std::string& captureFrames) {
  const fs::path dir = bin.path();
  std::ofstream(dir / "keys.txt") << keys;
  PauseRun run;
  run.captures = dir / "captures";
  fs::create_directories(run.captures);
  const e2e::Result result =
      e2e::Run(bin.path(), {"QV_UNTHROTTLED=1", "QV_MAX_FRAMES=" + std::to_string(maxFrames),
                            "QV_INPUT_SCRIPT=keys.txt", "QV_STATE_HASH=hashes.txt",
                            "QV_CAPTURE_DIR=captures", "QV_CAPTURE_FRAMES=" + captureFrames});
  run.exitCode = result.exitCode;
  run.out = result.out;
  run.err = result.err;
  // Stage frame lines are "FRAME HASH"; other lines are skipped.
  std::istringstream lines(ReadFile(dir / "hashes.txt"));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    int32_t frame = 0;
    std::string hash, extra;
    if (!(fields >> frame >> hash) || (fields >> extra)) continue;
    if (run.stages.empty() || frame <= run.stages.back().back()) run.stages.emplace_back();
    run.stages.back().push_back(frame);
  }
  return run;
}

fs::path Capture(const PauseRun& run, int frame) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06d.png", frame);
  return run.captures / name;
}

void ExpectCleanRun(const PauseRun& run) {
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.find("ERROR"), std::string::npos) << run.out;
  EXPECT_EQ(run.err.find("(line "), std::string::npos) << run.err;
}

// Keeps the captures where a person can look at them after the run.
void KeepCaptures(const PauseRun& run, const std::string& prefix) {
  for (const fs::directory_entry& e : fs::directory_iterator(run.captures)) {
    fs::copy_file(e.path(), e2e::KeptCapture(prefix + e.path().filename().string()),
                  fs::copy_options::overwrite_existing);
  }
}

TEST(PauseProgram, PausedResumedThenLeftToTheTitleAndQuitFromThere) {
  const stage_pack::TestBinDir bin;
  // Pause at 500, resume at 540 (READY until 636), pause again at 700, down
  // to the title item and decide at 740; on the title, up wraps to QUIT,
  // decided at 820.
  const std::string keys = kStart + "500 46\n502\n540 44\n542\n700 46\n702\n720 208\n722\n" +
                           "740 44\n742\n800 200\n802\n820 44\n822\n";
  const PauseRun run = RunProgram(bin, 2000, keys, "499,520,560,730,800,900");
  ExpectCleanRun(run);
  KeepCaptures(run, "qv_pause_");

  ASSERT_EQ(run.stages.size(), 1u) << run.err;
  const std::vector<int32_t>& frames = run.stages[0];
  EXPECT_EQ(frames.back() - frames.front() + 1, static_cast<int32_t>(frames.size()))
      << "the stage went on frame after frame";
  // From its start (frame 200 or later) to the second pause at 700 the
  // stage stood still for the 136 frames of the first pause.
  EXPECT_LE(frames.back(), 700 - 200 - 136);
  EXPECT_GT(frames.back(), kPauseFrame - 300 - 136) << "the stage was not paused long";

  // The stage under the menu and under READY is darkened.
  const double stage = Brightness(Capture(run, 499));
  ASSERT_GT(stage, 0.0);
  for (int frame : {520, 560, 730}) {
    const double paused = Brightness(Capture(run, frame));
    ASSERT_GE(paused, 0.0) << frame;
    EXPECT_LT(paused, stage) << frame;
  }
  EXPECT_TRUE(fs::exists(Capture(run, 800))) << "the title";
  EXPECT_FALSE(fs::exists(Capture(run, 900))) << "the program ran on after QUIT";
}

TEST(PauseProgram, TheLastItemEndsTheProgram) {
  const stage_pack::TestBinDir bin;
  const std::string keys = kStart + "500 46\n502\n520 208\n522\n530 208\n532\n540 44\n542\n";
  const PauseRun run = RunProgram(bin, 2000, keys, "535,600");
  ExpectCleanRun(run);
  KeepCaptures(run, "qv_pause_quit_");
  ASSERT_EQ(run.stages.size(), 1u);
  EXPECT_LE(run.stages[0].back(), kPauseFrame - 200);
  EXPECT_TRUE(fs::exists(Capture(run, 535)));
  EXPECT_FALSE(fs::exists(Capture(run, 600))) << "the program ran on after the quit item";
}

}  // namespace
