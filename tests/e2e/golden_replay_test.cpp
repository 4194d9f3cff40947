// Golden replays: runs played from the title on the sample pack with the
// stand-in stages of tests/fixtures/standin/ laid over it, by scripted
// keys (tests/golden/NAME.keys), the replay each run saved (NAME.dat) and the
// state-hash lines of its playback (NAME.hash: the stage-frame hashes and the
// stage-end lines). Every run of the suite plays each kept replay back and
// requires its lines, and plays each script live again: the run's own replay
// must give the lines the live run gave, up to where it was saved.
//
// Playback is in process: the replay is loaded and its first stage started
// as a replay from the file, the way the program starts a chosen replay
// (its player type and MILD applied, the run counters cleared), with the
// program's QV_STATE_HASH log and frame loop.
//
// QV_REMAKE_GOLDEN=1 (tools/remake-golden.sh) writes the live runs' replays
// and playback lines over the kept ones instead of comparing with them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "app/state_hash_log.h"
#include "core/replay.h"
#include "platform/local_time.h"
#include "program_fixture.h"
#include "stage_harness.h"
#include "stage_pack.h"

namespace {

using e2e::ReadFile;

namespace fs = std::filesystem;

struct GoldenRun {
  const char* name;
  int32_t frames;  // program frames of the live run (QV_MAX_FRAMES)
  // The run took a continue: its replay was saved there and plays to the
  // death that asked for it, ending in a game over the live run never had.
  bool continued;
  int32_t lastStage;  // the stage id of the replay's game over
  // Scene stacks the live run passes, in this order: the script still does
  // what it says (stage 2 with 14 pause, 15 result, 16 continue, 18 game
  // over).
  std::vector<const char*> screens;
};

// decline: start, move, shoot, pause during the shake of a ring gunner's
//   fall, bomb, clear the first stage, die in the second until the continue
//   screen, answer no (the replay is saved at the game over).
// continue: TYPE-B, move, shoot a little, bomb, die in the first stage
//   until the continue screen, answer yes (the replay is saved there), and
//   clear the first stage after all.
const GoldenRun kRuns[] = {
    {"decline", 3000, false, 1, {"scenes 2 14", "scenes 2 15", "scenes 2 16", "scenes 2 18"}},
    {"continue", 2600, true, 0, {"scenes 2 16", "scenes 2 15"}},
};

fs::path SourceDir() {
  const char* dir = std::getenv("QV_SOURCE_DIR");
  return dir != nullptr ? fs::path(dir) : fs::current_path();
}

fs::path GoldenDir() { return SourceDir() / "tests" / "golden"; }

bool Remaking() {
  const char* v = std::getenv("QV_REMAKE_GOLDEN");
  return v != nullptr && std::string(v) == "1";
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Where two line lists part: "" when they are equal, else the first line
// that differs (or is missing) in each.
std::string Difference(const std::vector<std::string>& got, const std::vector<std::string>& want) {
  for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
    const std::string a = i < got.size() ? got[i] : "(none)";
    const std::string b = i < want.size() ? want[i] : "(none)";
    if (a != b) return "line " + std::to_string(i + 1) + ": " + a + " where " + b + " was expected";
  }
  return "";
}

// The frame of a stage-frame line ("FRAME HASH") or of an end line
// ("end STAGE FRAMES ...").
int32_t FrameOf(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  int32_t stage = 0, frame = -1;
  if (line.rfind("end ", 0) == 0) {
    in >> word >> stage >> frame;
  } else {
    in >> frame;
  }
  return frame;
}

// An end line with its frame count left out.
std::string WithoutFrame(const std::string& endLine) {
  std::istringstream in(endLine);
  std::string out, word;
  for (int32_t i = 0; in >> word; ++i) {
    if (i != 2) out += word + " ";
  }
  return out;
}

// The stage-frame and stage-end lines of a state-hash file; scene-change
// lines are left out. With `untilTitle`, the lines stop where the title
// comes back (a playback's run is over there).
std::vector<std::string> StageLines(const std::string& text, bool untilTitle) {
  std::vector<std::string> kept;
  for (const std::string& line : SplitLines(text)) {
    if (line.rfind("scenes", 0) == 0) {
      if (untilTitle && line.rfind("scenes 7", 0) == 0) break;
      continue;
    }
    kept.push_back(line);
  }
  return kept;
}

struct LiveRun {
  int exitCode = -1;
  std::vector<std::string> lines;   // stage lines of its state-hash file
  std::vector<fs::path> replays;    // the files it left in "replay"
  std::vector<std::string> scenes;  // its scene-change lines
};

LiveRun PlayLive(const stage_pack::TestBinDir& bin, const GoldenRun& run) {
  const fs::path dir = bin.path();
  const fs::path keys = GoldenDir() / (std::string(run.name) + ".keys");
  LiveRun live;
  live.exitCode =
      e2e::Run(bin.path(), {"QV_UNTHROTTLED=1", "QV_MAX_FRAMES=" + std::to_string(run.frames),
                            "QV_INPUT_SCRIPT=" + keys.string(), "QV_STATE_HASH=live.txt"})
          .exitCode;
  const std::string log = ReadFile(dir / "live.txt");
  live.lines = StageLines(log, false);
  for (const std::string& line : SplitLines(log)) {
    if (line.rfind("scenes", 0) == 0) live.scenes.push_back(line);
  }
  if (fs::is_directory(dir / "replay")) {
    // The run's own replays, not the demonstrations the directory came with.
    for (const fs::directory_entry& e : fs::directory_iterator(dir / "replay")) {
      if (e.path().filename().string().rfind("replay_", 0) == 0) live.replays.push_back(e.path());
    }
  }
  return live;
}

// Plays the replay file `replayFile` in process on the pack of `bin`
// for at most `frames` frames, the viewer's keys `viewerKeys` (an input
// script); its whole state-hash log, or nothing when the file does not load.
std::string PlayBackLog(const stage_pack::TestBinDir& bin, const fs::path& replayFile,
                        int32_t frames, const std::string& viewerKeys) {
  const fs::path copy = fs::path(bin.path()) / "playback.dat";
  fs::copy_file(replayFile, copy, fs::copy_options::overwrite_existing);
  const fs::path log = fs::path(bin.path()) / "playback.txt";
  StageRunHooks hooks;
  hooks.maxFrames = frames;
  hooks.inputScript = viewerKeys;
  {
    StageHarness harness(bin.path(), hooks);
    if (!harness.started()) {
      ADD_FAILURE() << "the game did not start";
      return "";
    }
    std::string reason;
    setenv("QV_STATE_HASH", log.c_str(), 1);
    app::StartStateHashLog();
    if (!harness.PushReplay(copy.string(), &reason)) {
      app::StopStateHashLog();
      unsetenv("QV_STATE_HASH");
      ADD_FAILURE() << replayFile << " does not load: " << reason;
      return "";
    }
    app::RunFrameLoop(harness.game());
    app::StopStateHashLog();
    unsetenv("QV_STATE_HASH");
  }
  return ReadFile(log);
}

// The stage lines of a playback up to the title, the viewer tapping decide
// every 20 frames.
std::vector<std::string> PlayBack(const stage_pack::TestBinDir& bin, const fs::path& replayFile,
                                  int32_t frames) {
  return StageLines(PlayBackLog(bin, replayFile, frames, ReplayViewerKeys(frames)), true);
}

// Each kept replay plays back to its kept lines.
TEST(GoldenReplay, KeptReplaysPlayBackTheirLines) {
  if (Remaking()) GTEST_SKIP() << "remaking the golden files";
  for (const GoldenRun& run : kRuns) {
    SCOPED_TRACE(run.name);
    const fs::path replay = GoldenDir() / (std::string(run.name) + ".dat");
    const std::vector<std::string> expected =
        SplitLines(ReadFile(GoldenDir() / (std::string(run.name) + ".hash")));
    ASSERT_FALSE(expected.empty()) << "no kept lines";
    const stage_pack::TestBinDir bin = stage_pack::StandinBinDir();
    const std::vector<std::string> lines = PlayBack(bin, replay, run.frames);
    EXPECT_EQ(Difference(lines, expected), "");
  }
}

// The viewer pauses a kept replay's playback in its first stage and resumes
// it: the stage stands still while the viewer keeps the menu open and during
// READY, then goes on with the replay's input where it stopped, frame for
// frame as kept. The viewer's is the only pause: the one the live run made,
// recorded with its input, does not pause the playback.
TEST(GoldenReplay, APlaybackPausedByItsViewerStaysInStep) {
  if (Remaking()) GTEST_SKIP() << "remaking the golden files";
  const GoldenRun& run = kRuns[0];
  ASSERT_EQ(std::string(run.name), "decline");  // its live run paused
  // C (46) pauses in frame 330; decide, tapped every 20 frames, is held back
  // until 400, where it takes the menu's first item: READY for 96 frames,
  // then the stage again. The run stops in the first stage (its result
  // screen waits for a tap, which would shift with the pause).
  constexpr int32_t kPauseAt = 330, kResumeAt = 400, kReadyFrames = 96, kFrames = 900;
  std::string keys;
  for (int32_t f = 20; f < kFrames; f += 20) {
    if (f > kPauseAt && f < kResumeAt) continue;
    keys += std::to_string(f) + " 44\n" + std::to_string(f + 2) + "\n";
    if (f < kPauseAt && f + 20 > kPauseAt) {
      keys += std::to_string(kPauseAt) + " 46\n" + std::to_string(kPauseAt + 2) + "\n";
    }
  }
  const stage_pack::TestBinDir bin = stage_pack::StandinBinDir();
  const std::string log =
      PlayBackLog(bin, GoldenDir() / (std::string(run.name) + ".dat"), kFrames, keys);
  const std::vector<std::string> all = SplitLines(log);
  ASSERT_EQ(std::count(all.begin(), all.end(), "scenes 2 14"), 1) << log.substr(0, 2000);
  const auto pause = std::find(all.begin(), all.end(), "scenes 2 14");
  ASSERT_NE(pause, all.begin());
  EXPECT_EQ(FrameOf(*(pause - 1)), kPauseAt) << "the stage paused in another frame";

  const std::vector<std::string> lines = StageLines(log, true);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(FrameOf(lines.back()), kFrames - (kResumeAt - kPauseAt) - kReadyFrames)
      << "the stage did not stand still for as long as the viewer paused";
  const std::vector<std::string> kept =
      SplitLines(ReadFile(GoldenDir() / (std::string(run.name) + ".hash")));
  ASSERT_LE(lines.size(), kept.size());
  EXPECT_EQ(Difference(lines, std::vector<std::string>(kept.begin(), kept.begin() + lines.size())),
            "");
}

// Each script played live saves one replay; its playback gives the live
// run's lines up to where the replay was saved (a continued run's replay
// ends in a game over at the death that asked for the continue), and the
// kept lines.
TEST(GoldenReplay, LiveRunsMatchTheirReplays) {
  for (const GoldenRun& run : kRuns) {
    SCOPED_TRACE(run.name);
    const stage_pack::TestBinDir bin = stage_pack::StandinBinDir();
    const LiveRun live = PlayLive(bin, run);
    ASSERT_EQ(live.exitCode, 0);
    ASSERT_EQ(live.replays.size(), 1u) << "the run saved no replay, or more than one";
    auto next = live.scenes.begin();
    for (const char* screen : run.screens) {
      next = std::find(next, live.scenes.end(), screen);
      ASSERT_NE(next, live.scenes.end()) << "the live run did not pass " << screen << " next";
    }
    const std::vector<std::string> lines = PlayBack(bin, live.replays[0], run.frames);
    ASSERT_FALSE(lines.empty());
    // Both runs die at the continue question. A replay asks none: its game
    // over comes in the frame of the death (clearing the shots and effects
    // before that frame's hash), so its last two lines are that frame and
    // the game over's end line, and the live run parts from it there.
    ASSERT_GE(lines.size(), 2u);
    const std::string& replayEnd = lines.back();
    ASSERT_EQ(replayEnd.rfind("end " + std::to_string(run.lastStage) + " ", 0), 0u)
        << "the playback did not end in a game over";
    const std::vector<std::string> common(lines.begin(), lines.end() - 2);
    ASSERT_LT(common.size() + 1, live.lines.size());
    EXPECT_EQ(Difference(common, std::vector<std::string>(live.lines.begin(),
                                                          live.lines.begin() + common.size())),
              "");
    const std::string& death = lines[lines.size() - 2];
    EXPECT_EQ(FrameOf(live.lines[common.size()]), FrameOf(death))
        << "the live run did not die at the replay's last frame";
    if (!run.continued) {
      // Declined, the live stage runs one frame more before its game over:
      // its end line is the replay's but for the frame count.
      const std::string& liveEnd = live.lines.back();
      ASSERT_EQ(liveEnd.rfind("end ", 0), 0u);
      EXPECT_EQ(WithoutFrame(liveEnd), WithoutFrame(replayEnd));
      EXPECT_EQ(FrameOf(liveEnd), FrameOf(replayEnd) + 1);
      EXPECT_EQ(live.lines.size(), lines.size() + 1);
    }

    if (Remaking()) {
      // Saved again with a fixed date, so that a remake of an unchanged run
      // leaves the file as it was.
      Replay kept;
      ASSERT_TRUE(kept.Load(live.replays[0].string()));
      ASSERT_TRUE(kept.Save((GoldenDir() / (std::string(run.name) + ".dat")).string(),
                            platform::LocalTime{2026, 1, 1, 0, 0, 0, 0}));
      std::ofstream(GoldenDir() / (std::string(run.name) + ".hash"), std::ios::binary)
          << JoinLines(lines);
    } else {
      EXPECT_EQ(
          Difference(lines, SplitLines(ReadFile(GoldenDir() / (std::string(run.name) + ".hash")))),
          "")
          << "the live run no longer plays as kept: remake the golden files on purpose";
    }
  }
}

}  // namespace
