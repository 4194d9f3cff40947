// Whole runs of the real program from the title, headless and unthrottled,
// driven by scripted keys: games lost to the continue screen (answered yes,
// then no credit left; or answered no) and on to game over, games cleared
// through the result screens to both epilogue routes and to the extra game's
// closing screen, the idle title's demonstrations, the tutorial item, and
// seeded random key presses. Each run is checked by the scene stacks and
// stage ends of its QV_STATE_HASH log; the screens it passes are captured and
// kept as qv_runs_*.png for a person to look at.
//
// The key schedules were taken from the runs themselves (every run goes the
// same way with the same keys): Z (44) decides and shoots, X (45) cancels,
// C (46) pauses, 200 up, 208 down, 203 left, 205 right, 1 Escape.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/replay.h"
#include "core/settings.h"
#include "program_fixture.h"
#include "stage_pack.h"

namespace {

using e2e::Brightness;
using e2e::ReadFile;

namespace fs = std::filesystem;

// A temporary directory with the program and a test pack: the sample pack
// with the stand-in stages of tests/fixtures/standin/, or with the fixture
// stage set and an overlay from tests/fixtures/runs/NAME.
class RunDir {
 public:
  // The stand-in stages.
  RunDir() : bin_({}, "", {}, stage_pack::StandinDir()), path_(bin_.path()) {}
  // The fixture stages with the overlay of the fixture directory `name`.
  explicit RunDir(const std::string& name)
      : bin_({}, "", stage_pack::LoadOverlay(FixtureDir(name))), path_(bin_.path()) {}

  const fs::path& path() const { return path_; }

 private:
  static std::string FixtureDir(const std::string& name) {
    const char* source = std::getenv("QV_SOURCE_DIR");
    return (fs::path(source != nullptr ? source : ".") / "tests/fixtures/runs" / name).string();
  }

  const stage_pack::TestBinDir bin_;
  const fs::path path_;
};

struct TitleRouteRun {
  int exitCode = -1;
  std::string out, err;
  std::vector<std::string> sceneLines;  // "scenes ..." lines of the state log, in order
  std::vector<std::string> endLines;    // "end ..." lines
  fs::path captures;

  // The scene stacks the run passed, one string per change ("7 8", "2 15").
  std::vector<std::string> Stacks() const {
    std::vector<std::string> stacks;
    for (const std::string& line : sceneLines) {
      stacks.push_back(line.size() > 7 ? line.substr(7) : "");
    }
    return stacks;
  }
  fs::path Capture(int32_t frame) const {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", frame);
    return captures / name;
  }
};

// One "end" line of the state log.
struct RunStageEnd {
  int32_t stage = -1, frames = -1, lives = -1, secret = -1, area = -1, mild = -1;
  int64_t score = -1;
};

RunStageEnd ParseEnd(const std::string& line) {
  std::istringstream words(line);
  std::string end;
  RunStageEnd e;
  words >> end >> e.stage >> e.frames >> e.score >> e.lives >> e.secret >> e.area >> e.mild;
  return e;
}

// Runs the program in `dir` for `maxFrames` frames on `keys`, capturing the
// listed frames; the captures are kept as qv_runs_NAME_frame-*.png.
TitleRouteRun RunProgram(const RunDir& dir, const std::string& name, int32_t maxFrames,
                         const std::string& keys, const std::vector<int32_t>& captureFrames) {
  const fs::path& d = dir.path();
  std::ofstream(d / "keys.txt") << keys;
  TitleRouteRun run;
  run.captures = d / "captures";
  fs::create_directories(run.captures);
  std::string frames;
  for (int32_t f : captureFrames) frames += (frames.empty() ? "" : ",") + std::to_string(f);
  const e2e::Result result = e2e::Run(
      d.string(), {"QV_UNTHROTTLED=1", "QV_MAX_FRAMES=" + std::to_string(maxFrames),
                   "QV_INPUT_SCRIPT=keys.txt", "QV_STATE_HASH=log.txt", "QV_CAPTURE_DIR=captures",
                   "QV_CAPTURE_FRAMES=" + (frames.empty() ? std::string("0") : frames)});
  run.exitCode = result.exitCode;
  run.out = result.out;
  run.err = result.err;
  std::istringstream lines(ReadFile(d / "log.txt"));
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("scenes", 0) == 0) run.sceneLines.push_back(line);
    if (line.rfind("end ", 0) == 0) run.endLines.push_back(line);
  }
  for (const fs::directory_entry& e : fs::directory_iterator(run.captures)) {
    fs::copy_file(e.path(),
                  e2e::KeptCapture("qv_runs_" + name + "_" + e.path().filename().string()),
                  fs::copy_options::overwrite_existing);
  }
  return run;
}

void ExpectCleanRun(const TitleRouteRun& run) {
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.find("ERROR"), std::string::npos) << run.out;
  EXPECT_EQ(run.err.find("(line "), std::string::npos) << run.err;
}

// Every listed capture was written and shows something.
void ExpectCaptures(const TitleRouteRun& run, const std::vector<int32_t>& frames) {
  for (int32_t f : frames) EXPECT_GT(Brightness(run.Capture(f)), 0.0) << "capture " << f;
}

// GAME START and TYPE-A on the player select: the first stage starts at
// frame 234.
const std::string kGameStart = "200 44\n202\n204 44\n206\n";

using Stacks = std::vector<std::string>;

// The three demonstration files the title plays, made with the program's own
// replay code and holding no input: each demonstration plays free.
void WriteFreeDemonstrations(const RunDir& dir) {
  fs::create_directories(dir.path() / "replay");
  for (const char* name : {"demo0.dat", "demo.dat", "demo2.dat"}) {
    Replay replay;
    ASSERT_TRUE(replay.Save((dir.path() / "replay" / name).string(),
                            platform::LocalTime{2024, 1, 2, 3, 4, 5, 0}));
  }
}

TEST(RunRoutes, ALostGameContinuedOnceThenLostAgainEndsOnGameOverAndTheTitle) {
  const RunDir dir;
  // The player stands still and loses the first stage's lives (the continue
  // screen opens at 1257); Z at 1327 answers yes. The result screens of the
  // first two stages are left by X, and the last life goes in the third
  // stage: no credit is left, so game over (at 4316); Z at 4521 leaves it.
  const std::string keys =
      kGameStart + "1327 44\n1329\n2167 45\n2169\n3939 45\n3941\n4521 44\n4523\n";
  const std::vector<int32_t> captures = {1320, 1340, 2012, 4380, 4519, 4600};
  const TitleRouteRun run = RunProgram(dir, "continue_yes", 4700, keys, captures);
  ExpectCleanRun(run);
  ExpectCaptures(run, captures);
  EXPECT_EQ(run.Stacks(), (Stacks{"7", "7 8", "2", "2 16", "2", "2 15", "2", "2", "2 15", "2", "2",
                                  "2 18", "7"}));
  ASSERT_EQ(run.endLines.size(), 3u);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(ParseEnd(run.endLines[i]).stage, i);
  const RunStageEnd last = ParseEnd(run.endLines[2]);
  EXPECT_EQ(last.lives, 0) << run.endLines[2];
  EXPECT_GT(last.score, 0);
}

TEST(RunRoutes, AContinueAnsweredNoEndsOnGameOverAndTheTitle) {
  const RunDir dir;
  // Down to "no" at 1320, Z at 1327; game over opens at 1328 and takes X at
  // 1533 (its counter 205).
  const std::string keys = kGameStart + "1320 208\n1322\n1327 44\n1329\n1533 45\n1535\n";
  const std::vector<int32_t> captures = {1324, 1400, 1531, 1650};
  const TitleRouteRun run = RunProgram(dir, "continue_no", 1700, keys, captures);
  ExpectCleanRun(run);
  ExpectCaptures(run, captures);
  EXPECT_EQ(run.Stacks(), (Stacks{"7", "7 8", "2", "2 16", "2", "2 18", "7"}));
  ASSERT_EQ(run.endLines.size(), 1u);
  const RunStageEnd end = ParseEnd(run.endLines[0]);
  EXPECT_EQ(end.stage, 0);
  EXPECT_EQ(end.frames, 1024);
  EXPECT_EQ(end.lives, 0);
  // The game over screen is dark until the button.
  EXPECT_LT(Brightness(run.Capture(1531)), Brightness(run.Capture(1650)));
}

TEST(RunRoutes, AGameClearedThroughItsResultsEndsOnEpilogueBAndTheTitle) {
  const RunDir dir;
  // Z held from 240 shoots the three stand-in stages clear; each result
  // screen (at 1315, 3087 and 4622) is left by X 505 frames after it opens.
  // The epilogue opens at 5128: Z at 8128 (its counter 3000) does nothing,
  // Z at 8323 (from counter 3190 on) goes back to the title.
  const std::string keys = kGameStart + "240 44\n1315\n1820 45\n1822 44\n3087\n3592 45\n" +
                           "3594 44\n4622\n5127 45\n5129\n8128 44\n8130\n8323 44\n8325\n";
  const std::vector<int32_t> captures = {1665, 3437, 4972, 5228, 6128, 7128, 8200, 8400};
  const TitleRouteRun run = RunProgram(dir, "epilogue_b", 8450, keys, captures);
  ExpectCleanRun(run);
  ExpectCaptures(run, captures);
  EXPECT_EQ(run.Stacks(), (Stacks{"7", "7 8", "2", "2 15", "2", "2", "2 15", "2", "2", "2 15", "2",
                                  "2 25", "7"}));
  ASSERT_EQ(run.endLines.size(), 3u);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(ParseEnd(run.endLines[i]).stage, i);
  EXPECT_EQ(ParseEnd(run.endLines[2]).area, 13) << "a first-loop clear on route B";
  // The dark epilogue was still up after the early press; the title is light.
  EXPECT_LT(Brightness(run.Capture(8200)), Brightness(run.Capture(8400)));
  EXPECT_EQ(run.out.find("kolven_appear"), std::string::npos) << run.out;
}

TEST(RunRoutes, AClearWithTheBossMetEndsOnEpilogueAAndTheTitle) {
  // The test pack's stages clear without a shot; its fairies set
  // "kolven_appear" (tests/fixtures/runs/route_a). Each result screen (at
  // 1112, 2401 and 3469) is left by X 505 frames after it opens. The
  // epilogue opens at 3975: Z at 7375 (its counter 3400) does nothing, Z at
  // 7490 (from counter 3510 on) goes back to the title.
  const RunDir dir("route_a");
  const std::string keys = kGameStart + "1617 45\n1619\n2906 45\n2908\n3974 45\n3976\n" +
                           "7375 44\n7377\n7490 44\n7492\n";
  const std::vector<int32_t> captures = {1462, 4075, 4975, 6575, 7425, 7600};
  const TitleRouteRun run = RunProgram(dir, "epilogue_a", 7650, keys, captures);
  ExpectCleanRun(run);
  ExpectCaptures(run, captures);
  EXPECT_EQ(run.Stacks(), (Stacks{"7", "7 8", "2", "2 15", "2", "2", "2 15", "2", "2", "2 15", "2",
                                  "2 25", "7"}));
  ASSERT_EQ(run.endLines.size(), 3u);
  EXPECT_EQ(ParseEnd(run.endLines[2]).stage, 2);
  EXPECT_EQ(ParseEnd(run.endLines[2]).area, 15) << "a first-loop clear on route A";
  EXPECT_LT(Brightness(run.Capture(7425)), Brightness(run.Capture(7600))) << "left too early";
}

TEST(RunRoutes, TheExtraGameClearedEndsOnTheClosingScreenAndTheTitle) {
  const RunDir dir;
  GameSettings settings;
  settings.extra = 1;
  std::ofstream(dir.path() / "config.dat", std::ios::binary) << SerializeSettings(settings);
  // Down to EXTRA GAME, Z, TYPE-A; Z held shoots the keeper down. The result
  // (at 815) is left by X at 1320; the closing screen opens at 1321 and
  // takes Z at 1526.
  const std::string keys = "200 208\n202\n210 44\n212\n214 44\n216\n250 44\n815\n1320 45\n1322\n" +
                           std::string("1526 44\n1528\n");
  const std::vector<int32_t> captures = {205, 1165, 1361, 1524, 1650};
  const TitleRouteRun run = RunProgram(dir, "closing", 1700, keys, captures);
  ExpectCleanRun(run);
  ExpectCaptures(run, captures);
  EXPECT_EQ(run.Stacks(), (Stacks{"7", "7 8", "2", "2 15", "2", "2 17", "7"}));
  ASSERT_EQ(run.endLines.size(), 1u);
  const RunStageEnd end = ParseEnd(run.endLines[0]);
  EXPECT_EQ(end.stage, 6);
  EXPECT_EQ(end.area, 18) << "an extra clear without a continue";
  const std::optional<GameSettings> saved = ParseSettings(ReadFile(dir.path() / "config.dat"));
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->extra, 1);
}

TEST(RunRoutes, TheIdleTitlePlaysDemonstrationsThatComeBackToTheTitle) {
  const RunDir dir;
  WriteFreeDemonstrations(dir);
  // No key at all: 1200 idle frames after the menu shows (frame 119) the
  // tutorial's demonstration starts at 1319; the free input plays it to its
  // clear and the title comes back at 2241; 1200 frames later the first
  // stage's, whose player loses its lives, and the title again.
  const std::vector<int32_t> captures = {1318, 1500, 2300, 3600, 4550};
  const TitleRouteRun run = RunProgram(dir, "demo", 4600, "", captures);
  ExpectCleanRun(run);
  ExpectCaptures(run, captures);
  EXPECT_EQ(run.Stacks(), (Stacks{"7", "2", "7", "2", "7"}));
  ASSERT_EQ(run.endLines.size(), 2u);
  EXPECT_EQ(ParseEnd(run.endLines[0]).stage, 255);
  EXPECT_EQ(ParseEnd(run.endLines[1]).stage, 0);
}

TEST(RunRoutes, AnIdleDemonstrationEndsOnTheTitleAtItsFrameLimit) {
  // A tutorial that outlasts its demonstration (tests/fixtures/runs/
  // long_tutorial): the demonstration from frame 1319 stops at its limit.
  const RunDir dir("long_tutorial");
  WriteFreeDemonstrations(dir);
  const std::vector<int32_t> captures = {4000, 7000};
  const TitleRouteRun run = RunProgram(dir, "demo_limit", 7100, "", captures);
  ExpectCleanRun(run);
  ExpectCaptures(run, captures);
  EXPECT_EQ(run.Stacks(), (Stacks{"7", "2", "7"}));
  ASSERT_EQ(run.endLines.size(), 1u);
  const RunStageEnd end = ParseEnd(run.endLines[0]);
  EXPECT_EQ(end.stage, 255);
  EXPECT_EQ(end.frames, 5640);
}

TEST(RunRoutes, TheTutorialItemPlaysItsDemonstrationBackToTheTitle) {
  const RunDir dir;
  WriteFreeDemonstrations(dir);
  const std::vector<int32_t> captures = {300, 700, 1140, 1250};
  const TitleRouteRun run =
      RunProgram(dir, "tutorial", 1300, "200 208\n202\n210 44\n212\n", captures);
  ExpectCleanRun(run);
  ExpectCaptures(run, captures);
  EXPECT_EQ(run.Stacks(), (Stacks{"7", "2", "7"}));
  ASSERT_EQ(run.endLines.size(), 1u);
  EXPECT_EQ(ParseEnd(run.endLines[0]).stage, 255);
}

TEST(RunRoutes, SeededRandomKeysFromTheTitleEndCleanly) {
  constexpr int32_t kFrames = 4000;
  const int32_t codes[] = {44, 45, 46, 200, 208, 203, 205, 1};
  for (const uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    std::string keys;
    for (int32_t frame = 0; frame < kFrames;) {
      frame += 1 + static_cast<int32_t>(random() % 12);
      keys += std::to_string(frame);
      const int32_t held = static_cast<int32_t>(random() % 3);
      for (int32_t i = 0; i < held; ++i) {
        keys += (i == 0 ? " " : ",") + std::to_string(codes[random() % std::size(codes)]);
      }
      keys += "\n";
    }
    const RunDir dir;
    const TitleRouteRun run = RunProgram(dir, "random" + std::to_string(seed), kFrames, keys, {});
    ExpectCleanRun(run);
    EXPECT_FALSE(run.sceneLines.empty());
    std::printf("seed %u: %zu scene changes, %zu stage ends\n", seed, run.sceneLines.size(),
                run.endLines.size());
  }
}

}  // namespace
