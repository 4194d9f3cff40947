// The ranking screen of the real program over a hand-made "hiscore.dat",
// headless: opened from the title, its tabs stepped with right, once with
// the extra game unlocked (NORMAL, MILD, EX) and once without (NORMAL, MILD,
// then NORMAL again). Every table holds a row that shows a rule of the row
// text (bytes of 0x80 and above as spaces, a name cut at eight characters,
// an area outside the list as "?", a TYPE-B entry) over placeholders; a
// name with control bytes shows them as spaces. The captures are kept as
// qv_ranking_*.png for a look.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/hiscore.h"
#include "core/settings.h"
#include "program_fixture.h"
#include "selene/Selene.h"
#include "support/png_image.h"

namespace {

namespace fs = std::filesystem;
using e2e::Keys;
using e2e::ReadFile;

HiscoreEntry Entry(int64_t score, const char* name, int32_t area, int32_t type) {
  HiscoreEntry e;
  e.score = score;
  e.year = 2026;
  e.month = 12;
  e.day = 15;
  e.resultState = area;
  e.playerType = type;
  std::strncpy(e.name, name, sizeof e.name - 1);
  return e;
}

// A "hiscore.dat" with one table per tab, each with rows that differ from
// the other tables'.
std::string TabRankings() {
  RankingTables tables;
  tables[kTableNormal] = {Entry(987650, "LONGNAMEXY", 3, 0), Entry(4200, "\x81\xA0OK", 13, 1)};
  tables[kTableMild] = {Entry(55500, "MILDONE", 77, 1)};
  tables[kTableEx] = {Entry(1230000, "EXTRA", 18, 0), Entry(10, "Z", 6, 1)};
  return SerializeHiscore(tables);
}

struct TabCaptures {
  std::vector<std::string> images;  // the PNG bytes of each tab, in order
  std::vector<std::string> stacks;  // the scene stacks of the state log
};

// Opens the ranking from the title and captures it, then steps right twice,
// capturing each tab.
TabCaptures CaptureTabs(const e2e::ProgramDir& dir, bool extra, const std::string& name,
                        const std::string& hiscore = TabRankings()) {
  fs::copy_file(fs::path(std::getenv("QV_BIN_DIR")) / "stg0.spb", dir.path() + "stg0.spb");
  GameSettings settings;
  settings.extra = extra ? 1 : 0;
  std::ofstream(dir.path() + "config.dat", std::ios::binary) << SerializeSettings(settings);
  std::ofstream(dir.path() + "hiscore.dat", std::ios::binary) << hiscore;

  // The title takes keys after 210 frames; SCORE RANKING is three down, four
  // with the EXTRA GAME item.
  Keys keys(210);
  keys.Tap(Selene::KEY_DOWN, extra ? 4 : 3).Wait(8).Tap(Selene::KEY_Z).Wait(40);
  // A capture of frame F shows the keys of frame F applied, so each is taken
  // the frame before the next key.
  std::vector<int> frames{keys.frame() - 1};
  for (int i = 0; i < 2; ++i) {
    keys.Tap(Selene::KEY_RIGHT).Wait(6);
    frames.push_back(keys.frame() - 1);
  }
  std::ofstream(dir.path() + "keys.txt") << keys.text();
  const std::string captures = dir.path() + "captures";
  fs::create_directories(captures);
  std::string list;
  for (int f : frames) list += (list.empty() ? "" : ",") + std::to_string(f);
  const e2e::ProgramDir::Result run = dir.Run(
      {"QV_UNTHROTTLED=1", "QV_MAX_FRAMES=" + std::to_string(frames.back() + 2),
       "QV_INPUT_SCRIPT=" + dir.path() + "keys.txt", "QV_STATE_HASH=" + dir.path() + "log.txt",
       "QV_CAPTURE_DIR=" + captures, "QV_CAPTURE_FRAMES=" + list});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.find("ERROR"), std::string::npos) << run.out;

  TabCaptures out;
  std::istringstream log(ReadFile(dir.path() + "log.txt"));
  for (std::string line; std::getline(log, line);)
    if (line.rfind("scenes", 0) == 0) out.stacks.push_back(line.size() > 7 ? line.substr(7) : "");
  for (size_t i = 0; i < frames.size(); ++i) {
    char file[32];
    std::snprintf(file, sizeof file, "frame-%06d.png", frames[i]);
    const fs::path path = fs::path(captures) / file;
    std::error_code ec;
    fs::copy_file(path,
                  e2e::KeptCapture("qv_ranking_" + name + "_tab" + std::to_string(i) + ".png"),
                  fs::copy_options::overwrite_existing, ec);
    out.images.push_back(ReadFile(path.string()));
  }
  return out;
}

TEST(RankingCapture, TabsStepThroughNormalMildAndExOnlyWithTheExtraGame) {
  e2e::ProgramDir withExtra;
  const TabCaptures three = CaptureTabs(withExtra, true, "extra");
  e2e::ProgramDir withoutExtra;
  const TabCaptures two = CaptureTabs(withoutExtra, false, "plain");

  for (const TabCaptures* run : {&three, &two}) {
    EXPECT_EQ(run->stacks, (std::vector<std::string>{"7", "19"}));
    ASSERT_EQ(run->images.size(), 3u);
    for (const std::string& image : run->images) EXPECT_FALSE(image.empty());
  }
  // With the extra game the three tabs are three tables; without it, right
  // from MILD wraps to NORMAL (the top rows flash, so that capture is only
  // looked at). Compared as booleans: a failure must not print the images.
  EXPECT_TRUE(three.images[0] != three.images[1]);
  EXPECT_TRUE(three.images[1] != three.images[2]);
  EXPECT_TRUE(three.images[0] != three.images[2]);
  EXPECT_TRUE(two.images[0] != two.images[1]);
  // The tab line differs with and without the EX tab, so even NORMAL does.
  EXPECT_TRUE(three.images[0] != two.images[0]);
}

// A name holding control bytes (a tab, a line feed) shows them as spaces: the
// NORMAL table looks as it does with spaces in their place, rows, headings
// and all, instead of going black.
TEST(RankingCapture, ControlBytesInANameShowAsSpaces) {
  const auto tables = [](const char* name) {
    RankingTables t;
    t[kTableNormal] = {Entry(987650, name, 3, 0), Entry(4200, "SECOND", 13, 1)};
    return SerializeHiscore(t);
  };
  e2e::ProgramDir controlDir, spacedDir;
  const TabCaptures control = CaptureTabs(controlDir, false, "control", tables("TAB\tLF\nX"));
  const TabCaptures spaced = CaptureTabs(spacedDir, false, "spaced", tables("TAB LF X"));
  ASSERT_FALSE(control.images.empty());
  ASSERT_FALSE(spaced.images.empty());
  ASSERT_FALSE(control.images[0].empty());

  const std::optional<PngImage> rgba =
      ReadPngBytes(control.images[0].data(), control.images[0].size());
  ASSERT_TRUE(rgba) << IMG_GetError();
  int lit = 0;  // pixels that are not black
  for (int y = 0; y < rgba->h; ++y) {
    for (int x = 0; x < rgba->w; ++x) {
      const uint8_t* p = rgba->At(x, y);
      lit += (p[0] | p[1] | p[2]) != 0;
    }
  }
  // The headings, the two rows and eight placeholders light some 14000
  // pixels of the 640 by 480 window; the blanked screen none.
  EXPECT_GT(lit, 5000);
  // Compared as booleans: a failure must not print the images.
  EXPECT_TRUE(control.images[0] == spaced.images[0]);
}

}  // namespace
