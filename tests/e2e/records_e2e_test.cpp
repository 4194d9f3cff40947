// The real program on the sample pack with the stand-in stages of
// tests/fixtures/standin/, headless, driven by scripted keys: the
// configuration screen's name entry changes the score name to "ME7" and QUIT
// saves it; a game is then lost (the continue answered no, game over, back
// to the title), and the ranking screen opened from the title holds the
// run's entry under that name, with its area. Captures of the name entry and
// of the ranking are kept for a look.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/hiscore.h"
#include "core/settings.h"
#include "program_fixture.h"
#include "screens/scene_ranking.h"
#include "selene/Selene.h"
#include "stage_pack.h"

namespace {

namespace fs = std::filesystem;
using e2e::Brightness;
using e2e::Keys;
using e2e::ReadFile;

struct RecordsProgramRun {
  int exitCode = -1;
  std::string out, err;
  std::vector<std::string> stacks;  // the scene stacks of the state log, "7 8"
  std::vector<std::string> ends;    // its "end" lines
};

class RecordsRun : public ::testing::Test {
 protected:
  void SetUp() override {
    captures = home + "captures";
    fs::create_directory(captures);
  }

  RecordsProgramRun RunProgram(int maxFrames, const std::vector<int>& captureFrames,
                               const Keys& keys) {
    const std::string& d = home;
    std::ofstream(d + "keys.txt") << keys.text();
    std::string frames;
    for (int f : captureFrames) frames += (frames.empty() ? "" : ",") + std::to_string(f);
    const e2e::Result result =
        e2e::Run(d, {"QV_UNTHROTTLED=1", "QV_MAX_FRAMES=" + std::to_string(maxFrames),
                     "QV_INPUT_SCRIPT=keys.txt", "QV_STATE_HASH=log.txt", "QV_CAPTURE_DIR=captures",
                     "QV_CAPTURE_FRAMES=" + frames});
    RecordsProgramRun run;
    run.exitCode = result.exitCode;
    run.out = result.out;
    run.err = result.err;
    std::istringstream lines(ReadFile(d + "log.txt"));
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("scenes", 0) == 0) run.stacks.push_back(line.size() > 7 ? line.substr(7) : "");
      if (line.rfind("end ", 0) == 0) run.ends.push_back(line);
    }
    return run;
  }

  // The capture of `frame`, also kept as qv_records_NAME.png.
  fs::path Capture(int frame, const std::string& name) const {
    char file[32];
    std::snprintf(file, sizeof file, "frame-%06d.png", frame);
    const fs::path path = fs::path(captures) / file;
    std::error_code ec;
    fs::copy_file(path, e2e::KeptCapture("qv_records_" + name + ".png"),
                  fs::copy_options::overwrite_existing, ec);
    return path;
  }

  // The program on the sample pack with the stand-in stages.
  const stage_pack::TestBinDir bin = stage_pack::StandinBinDir();
  const std::string home = bin.path() + "/";
  std::string captures;
};

TEST_F(RecordsRun, TheNameEnteredInTheConfigurationIsTheRankingNameOfTheNextLostGame) {
  // Title: down four times to CONFIG, Z. There: down seven to SCORE NAME, Z
  // opens the name entry on "AAA" with the cursor on "A".
  Keys keys(210);
  keys.Tap(Selene::KEY_DOWN, 4)
      .Wait(8)
      .Tap(Selene::KEY_Z)
      .Wait(16)
      .Tap(Selene::KEY_DOWN, 7)
      .Tap(Selene::KEY_Z)
      .Wait(8);
  // Three cancels empty the name; left wraps to "M", right five to "E",
  // down two and right three to "7", down one and right four to END.
  keys.Tap(Selene::KEY_X, 3)
      .Tap(Selene::KEY_LEFT)
      .Tap(Selene::KEY_Z)
      .Tap(Selene::KEY_RIGHT, 5)
      .Tap(Selene::KEY_Z)
      .Tap(Selene::KEY_DOWN, 2)
      .Tap(Selene::KEY_RIGHT, 3)
      .Tap(Selene::KEY_Z);
  keys.Tap(Selene::KEY_DOWN).Tap(Selene::KEY_RIGHT, 4);
  const int nameOnEnd = keys.frame() - 1;
  keys.Tap(Selene::KEY_Z).Wait(8);
  // Back on SCORE NAME: down twelve to QUIT, Z saves and leaves.
  keys.Tap(Selene::KEY_DOWN, 12).Tap(Selene::KEY_Z).Wait(20);
  const int backOnTitle = keys.frame();
  // Up four to GAME START, Z, TYPE-A: the stage starts 30 frames after the
  // second Z; the player shoots for 120 frames (a score above 0), then stands
  // still, and the continue screen opens 1023 frames into the stage. Down to "no" and Z: game over,
  // left by X at its counter 205, then the title.
  keys.Tap(Selene::KEY_UP, 4).Wait(8).Tap(Selene::KEY_Z).Tap(Selene::KEY_Z);
  const int stageStart = keys.frame() - 4 + 30;
  keys.Wait(stageStart + 6 - keys.frame()).Hold(Selene::KEY_Z, 120);
  keys.Wait(stageStart + 1086 - keys.frame()).Tap(Selene::KEY_DOWN).Wait(3).Tap(Selene::KEY_Z);
  const int gameOver = keys.frame() - 3;
  keys.Wait(gameOver + 205 - keys.frame()).Tap(Selene::KEY_X).Wait(200);
  // The new title: down three to SCORE RANKING, Z.
  keys.Tap(Selene::KEY_DOWN, 3).Wait(8).Tap(Selene::KEY_Z);
  const int ranking = keys.frame() + 30;
  const RecordsProgramRun run =
      RunProgram(ranking + 10, {nameOnEnd, backOnTitle, gameOver + 50, ranking}, keys);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.find("ERROR"), std::string::npos) << run.out;
  EXPECT_EQ(run.stacks, (std::vector<std::string>{"7", "7 9", "7 9 9", "7 9", "7", "7 8", "2",
                                                  "2 16", "2", "2 18", "7", "19"}));

  // QUIT saved the name in "config.dat".
  const std::optional<GameSettings> settings = ParseSettings(ReadFile(home + "config.dat"));
  ASSERT_TRUE(settings.has_value());
  EXPECT_EQ(std::string(settings->name), "ME7");

  // The lost game's entry heads the NORMAL table of "hiscore.dat", under the
  // new name, with the score and area the stage ended on.
  ASSERT_EQ(run.ends.size(), 1u);
  int32_t stage = -1, frames = -1, lives = -1, secret = -1, area = -1;
  int64_t score = -1;
  std::istringstream(run.ends[0].substr(4)) >> stage >> frames >> score >> lives >> secret >> area;
  EXPECT_EQ(stage, 0);
  EXPECT_EQ(lives, 0);
  const auto records = ParseHiscore(ReadFile(home + "hiscore.dat"));
  ASSERT_TRUE(records.has_value());
  const HiscoreEntry& first = (*records)[0];
  EXPECT_EQ(std::string(first.name), "ME7");
  EXPECT_EQ(first.score, score);
  EXPECT_GT(first.score, 0);
  EXPECT_EQ(first.resultState, area);
  EXPECT_EQ(first.playerType, 0);
  EXPECT_GT(first.year, 2000);
  for (size_t i = 1; i < records->size(); ++i) EXPECT_EQ((*records)[i].score, 0) << "record " << i;
  std::printf("ranking row: %s\n", RankingRowText(0, &first).c_str());
  EXPECT_NE(RankingRowText(0, &first).find(AreaName(area)), std::string::npos);

  // The captures: the name entry showing "ME7" with the cursor on END, the
  // title after QUIT, the game over screen and the ranking; each shows
  // something.
  for (const auto& [frame, name] :
       std::vector<std::pair<int, std::string>>{{nameOnEnd, "name_entry"},
                                                {backOnTitle, "title"},
                                                {gameOver + 50, "game_over"},
                                                {ranking, "ranking"}}) {
    EXPECT_GT(Brightness(Capture(frame, name)), 0.0) << name;
  }
}

}  // namespace
