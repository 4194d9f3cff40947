// An extra-game replay marked MILD, end to end on the test pack of whole
// stages (its extra stage clears by itself). The extra game always plays
// with MILD off, even for a player who set MILD on, so its replay is saved
// with MILD off; the test then marks the saved header MILD on, as a replay of
// the extra game recorded with MILD on would be. Played from the replay list
// by a viewer who keeps MILD on, the extra stage still runs with MILD off,
// and the viewer's setting is back afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/replay.h"
#include "core/settings.h"
#include "program_fixture.h"
#include "selene/Selene.h"
#include "stage_pack.h"

namespace {

namespace fs = std::filesystem;
using e2e::ReadFile;

struct ExtraReplayRun {
  int exitCode = -1;
  std::string out;
  std::vector<std::string> stacks;  // "7 8", "2 15", ...
  std::vector<std::string> ends;    // "end ..." lines
  std::vector<std::string> frames;  // the stage-frame lines
};

ExtraReplayRun RunProgram(const std::string& dir, int32_t maxFrames, const e2e::Keys& keys) {
  std::ofstream(dir + "/keys.txt") << keys.text();
  const e2e::Result result =
      e2e::Run(dir, {"QV_UNTHROTTLED=1", "QV_MAX_FRAMES=" + std::to_string(maxFrames),
                     "QV_INPUT_SCRIPT=keys.txt", "QV_STATE_HASH=log.txt"});
  ExtraReplayRun run;
  run.exitCode = result.exitCode;
  run.out = result.out;
  std::istringstream log(ReadFile(dir + "/log.txt"));
  for (std::string line; std::getline(log, line);) {
    if (line.rfind("scenes", 0) == 0) {
      run.stacks.push_back(line.size() > 7 ? line.substr(7) : "");
    } else if (line.rfind("end ", 0) == 0) {
      run.ends.push_back(line);
    } else {
      run.frames.push_back(line);
    }
  }
  return run;
}

// The MILD field of an "end" line.
int32_t EndMild(const std::string& line) {
  std::istringstream words(line);
  std::string word;
  int32_t mild = -1;
  for (int i = 0; i < 8 && words >> word; ++i)
    if (i == 7) mild = std::stoi(word);
  return mild;
}

// An "end" line without its area field (the seventh word).
std::string WithoutArea(const std::string& line) {
  std::istringstream words(line);
  std::string word, out;
  for (int i = 0; words >> word; ++i)
    if (i != 6) out += word + " ";
  return out;
}

TEST(ExtraReplay, RecordedWithMildOnItPlaysWithMildOff) {
  const stage_pack::TestBinDir bin;
  const std::string dir = bin.path();
  GameSettings settings;
  settings.extra = 1;
  settings.mild = 1;
  std::ofstream(dir + "/config.dat", std::ios::binary) << SerializeSettings(settings);

  // EXTRA GAME (one down), TYPE-A; X taps leave the result and closing
  // screens (bombs while the stage runs).
  e2e::Keys live(210);
  live.Tap(Selene::KEY_DOWN).Wait(8).Tap(Selene::KEY_Z).Wait(2).Tap(Selene::KEY_Z);
  while (live.frame() < 1400) live.Wait(18).Tap(Selene::KEY_X);
  const ExtraReplayRun recorded = RunProgram(dir, 1500, live);
  ASSERT_EQ(recorded.exitCode, 0) << recorded.out;
  EXPECT_EQ(recorded.stacks, (std::vector<std::string>{"7", "7 8", "2", "2 15", "2", "2 17", "7"}));
  ASSERT_EQ(recorded.ends.size(), 1u);
  EXPECT_EQ(EndMild(recorded.ends[0]), 0) << "the extra game plays with MILD off";

  std::vector<fs::path> replays;
  for (const fs::directory_entry& e : fs::directory_iterator(dir + "/replay"))
    if (e.path().filename().string().rfind("replay_", 0) == 0) replays.push_back(e.path());
  ASSERT_EQ(replays.size(), 1u);
  Replay saved;
  std::string reason;
  ASSERT_TRUE(saved.Load(replays[0].string(), &reason)) << reason;
  EXPECT_EQ(saved.header.mild, 0);
  EXPECT_EQ(saved.header.resultState, 18);
  EXPECT_GE(saved.header.stageScores[6], 0);
  EXPECT_EQ(saved.header.stageScores[0], -1);
  saved.header.mild = 1;
  ASSERT_TRUE(saved.Save(replays[0].string(), {2026, 12, 15, 12, 0, 0, 0}));

  // REPLAY (three down with the extra game), the first row; Z taps leave the
  // result screen.
  e2e::Keys viewer(210);
  viewer.Tap(Selene::KEY_DOWN, 3).Wait(8).Tap(Selene::KEY_Z).Wait(30).Tap(Selene::KEY_Z);
  while (viewer.frame() < 1400) viewer.Wait(18).Tap(Selene::KEY_Z);
  const ExtraReplayRun played = RunProgram(dir, 1500, viewer);
  ASSERT_EQ(played.exitCode, 0) << played.out;
  // The list, the replayed stage, its result screen, the title again (the
  // taps go on into a new game there).
  ASSERT_GE(played.stacks.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(played.stacks.begin(), played.stacks.begin() + 6),
            (std::vector<std::string>{"7", "20", "2", "2 15", "2", "7"}));
  ASSERT_GE(played.ends.size(), 1u);
  EXPECT_EQ(EndMild(played.ends[0]), 0) << "an extra replay plays with MILD off";
  // It ends as the run did: frames, score, lives, generator and draws (the
  // area differs: a live clear logs the area it recorded, 18, a replay records
  // nothing and logs the player's, 17).
  EXPECT_EQ(WithoutArea(played.ends[0]), WithoutArea(recorded.ends[0]));

  const std::optional<GameSettings> after = ParseSettings(ReadFile(dir + "/config.dat"));
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(after->mild, 1);
}

}  // namespace
