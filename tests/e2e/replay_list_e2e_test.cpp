// The real program on the player's fixture stage, headless and unthrottled:
// a live TYPE-B run that shoots, is hunted down and answers "no" to the
// continue question, so its game over records the run and leaves a replay;
// back on the title the replay list lists that file, and deciding on it
// plays the run back, stage frame for stage frame, with "REPLAY" on the
// side panel; a damaged file beside it is a disabled row below it. The captures of the list and of
// the replay are kept in the temporary directory for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/replay.h"
#include "program_fixture.h"
#include "stage_pack.h"
#include "support/png_image.h"

namespace {

using e2e::ReadFile;

namespace fs = std::filesystem;

// Program frames of the keys: Z (44) decides, down (208) moves a cursor.
// The title's GAME START at 130; TYPE-B and decide at 134; Z held to shoot
// from 170 to 900; the continue question (from about 1607) gets down, then
// Z on "no"; the game over takes Z at 1930; on the new title down twice to
// REPLAY and Z at 1990; on the list Z on its first row at 2010.
const char* const kKeys =
    "130 44\n132\n134 44,208\n136\n170 44\n900\n1690 208\n1692\n1700 44\n1702\n1930 44\n1932\n"
    "1970 208\n1972\n1980 208\n1982\n1990 44\n1992\n2010 44\n2012\n";
constexpr int32_t kListFrame = 2000;
constexpr int32_t kStageOffset = 300;  // a stage frame shown by both captures
constexpr int32_t kLiveStageStart = 165, kReplayStageStart = 2011;

stage_pack::PackOverlay PlayerOverlay() {
  const char* source = std::getenv("QV_SOURCE_DIR");
  return stage_pack::LoadOverlay(std::string(source != nullptr ? source : ".") +
                                 "/tests/fixtures/stage/player/");
}

// The hash log split into runs of stage frame lines, with the other lines.
struct HashLog {
  std::vector<std::vector<std::string>> stages;  // "FRAME HASH" lines of each stage played
  std::vector<std::string> scenes, ends;
};

HashLog ReadHashLog(const fs::path& file) {
  HashLog log;
  std::istringstream lines(ReadFile(file));
  bool inStage = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("scenes", 0) == 0) {
      log.scenes.push_back(line);
      inStage = false;
    } else if (line.rfind("end", 0) == 0) {
      log.ends.push_back(line);
      inStage = false;
    } else {
      if (!inStage) log.stages.emplace_back();
      inStage = true;
      log.stages.back().push_back(line);
    }
  }
  return log;
}

std::string CaptureName(int32_t frame) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06d.png", frame);
  return name;
}

// The mean brightness (0..255) of the part (x, y, w, h) of the 320 x 240
// screen in a capture of any scale; -1 when it cannot be read.
double Brightness(const fs::path& png, int x, int y, int w, int h) {
  const std::optional<PngImage> s = ReadPng(png.string());
  if (!s) return -1.0;
  const int scale = s->w / 320;
  double sum = 0.0;
  for (int py = y * scale; py < (y + h) * scale; ++py) {
    for (int px = x * scale; px < (x + w) * scale; ++px) {
      const uint8_t* p = s->At(px, py);
      sum += p[0] + p[1] + p[2];
    }
  }
  return sum / (3.0 * w * h * scale * scale);
}

TEST(ReplayListProgram, AGameOverLeavesAReplayThatTheListPlaysBack) {
  const stage_pack::TestBinDir bin({}, "", PlayerOverlay());
  const fs::path dir = bin.path();
  std::ofstream(dir / "keys.txt") << kKeys;
  fs::create_directory(dir / "captures");
  // A damaged file that sorts after the run's replay: a disabled second row.
  fs::create_directory(dir / "replay");
  std::ofstream(dir / "replay" / "replay_zz_damaged.dat") << "S0RP not a replay";
  const int32_t liveShot = kLiveStageStart + kStageOffset;
  const int32_t replayShot = kReplayStageStart + kStageOffset;
  const e2e::Result run =
      e2e::Run(bin.path(), {"QV_UNTHROTTLED=1", "QV_MAX_FRAMES=4000", "QV_INPUT_SCRIPT=keys.txt",
                            "QV_STATE_HASH=hashes.txt", "QV_CAPTURE_DIR=captures",
                            "QV_CAPTURE_FRAMES=" + std::to_string(kListFrame) + "," +
                                std::to_string(liveShot) + "," + std::to_string(replayShot)});
  EXPECT_EQ(run.exitCode, 0) << run.err;

  // The game over saved one replay of a TYPE-B run with a score.
  std::vector<fs::path> replays;
  for (const fs::directory_entry& e : fs::directory_iterator(dir / "replay")) {
    const std::string name = e.path().filename().string();
    if (name.rfind("replay_", 0) == 0 && name != "replay_zz_damaged.dat") {
      replays.push_back(e.path());
    }
  }
  const HashLog log = ReadHashLog(dir / "hashes.txt");
  std::string story;
  for (const auto& stage : log.stages) story += std::to_string(stage.size()) + " stage frames; ";
  for (const std::string& line : log.scenes) story += line + "; ";
  for (const std::string& line : log.ends) story += line + "; ";
  ASSERT_EQ(replays.size(), 1u) << "no replay saved: " << story;
  Replay saved;
  std::string reason;
  ASSERT_TRUE(saved.Load(replays[0].string(), &reason)) << reason;
  EXPECT_EQ(saved.header.playerType, 1);
  EXPECT_GT(saved.header.score, 0);

  // Title, select, stage, continue, game over; the title, the replay list,
  // the replayed stage.
  const std::vector<std::string> scenes = {"scenes 7", "scenes 7 8",  "scenes 2", "scenes 2 16",
                                           "scenes 2", "scenes 2 18", "scenes 7", "scenes 20",
                                           "scenes 2", "scenes 2 18"};
  EXPECT_EQ(log.scenes, scenes) << story;
  ASSERT_EQ(log.stages.size(), 3u) << "live stage, its frame after the continue, the replay";
  const std::vector<std::string>& live = log.stages[0];
  const std::vector<std::string>& replayed = log.stages[2];
  ASSERT_GT(live.size(), 900u);
  // The last frame asks the continue question: the live run takes a credit
  // there, the replay goes to its game over.
  ASSERT_EQ(replayed.size(), live.size());
  for (size_t i = 0; i + 1 < live.size(); ++i) {
    ASSERT_EQ(replayed[i], live[i]) << "the replay plays the recorded run frame for frame";
  }
  ASSERT_EQ(log.ends.size(), 2u);
  // The same score, lives and generator state at the end of both.
  const auto tail = [](const std::string& end) {
    std::istringstream fields(end);
    std::string word, stage, frames, rest;
    fields >> word >> stage >> frames;
    std::getline(fields, rest);
    return stage + rest;
  };
  EXPECT_EQ(tail(log.ends[1]), tail(log.ends[0]));

  // Captures: the list over the title's background, "REPLAY" on the panel
  // of the replayed stage only.
  for (int32_t frame : {kListFrame, liveShot, replayShot}) {
    const fs::path shot = dir / "captures" / CaptureName(frame);
    ASSERT_TRUE(fs::exists(shot)) << frame;
    fs::copy_file(shot, e2e::KeptCapture("qv_replaylist_capture_" + CaptureName(frame)),
                  fs::copy_options::overwrite_existing);
  }
  const double liveLabel = Brightness(dir / "captures" / CaptureName(liveShot), 0, 231, 40, 8);
  const double replayLabel = Brightness(dir / "captures" / CaptureName(replayShot), 0, 231, 40, 8);
  ASSERT_GE(liveLabel, 0.0);
  EXPECT_GT(replayLabel, liveLabel + 10.0) << "no REPLAY label";
  // The list's panel and rows: brighter where the rows are than the dimmed
  // area right of the panel.
  const fs::path list = dir / "captures" / CaptureName(kListFrame);
  EXPECT_GT(Brightness(list, 28, 48, 240, 8), Brightness(list, 292, 48, 28, 8));
}

}  // namespace
