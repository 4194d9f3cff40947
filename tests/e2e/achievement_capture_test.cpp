// The achievement icons through the real engine and the real sample pack.
// The program, with an "acv.dat" made by the test, opens the achievement
// list from the title by scripted keys: unlocked achievements show their own
// icons from the pack's atlas, locked ones the padlock, and cancel returns to
// the title. In this process, the unlock notice shows the unlocked
// achievement's icon over the sprite-scaling test screen. Captures are kept
// (e2e::KeptCapture) as qv_achievement_list.png and qv_unlock_notice.png.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "app/shutdown.h"
#include "capture_run.h"
#include "core/achievement.h"
#include "core/achievement_file.h"
#include "core/game.h"
#include "core/scene_list.h"
#include "game_start.h"
#include "program_fixture.h"
#include "screens/scene_test.h"
#include "screens/unlock_notice.h"
#include "support/png_image.h"

namespace {

namespace fs = std::filesystem;

std::string BinDir() { return std::getenv("QV_BIN_DIR"); }

// The icon atlas of the built pack.
std::optional<PngImage> IconAtlas() {
  std::vector<uint8_t> data;
  int error = 0;
  zip_t* zip = zip_open((BinDir() + "/stg0.spb").c_str(), ZIP_RDONLY, &error);
  if (zip == nullptr) return std::nullopt;
  zip_stat_t st;
  if (zip_stat(zip, "img/face.png", 0, &st) == 0) {
    if (zip_file_t* f = zip_fopen(zip, "img/face.png", 0)) {
      data.resize(st.size);
      if (zip_fread(f, data.data(), st.size) != static_cast<zip_int64_t>(st.size)) data.clear();
      zip_fclose(f);
    }
  }
  zip_close(zip);
  return ReadPngBytes(data.data(), data.size());
}

// Every target pixel of the 20 × 20 icon at target (x, y) of `shot` (2 × 2
// window pixels each) is the atlas pixel at (srcX, srcY) times `shade`.
void ExpectIcon(const PngImage& shot, const PngImage& atlas, int x, int y, int srcX, int srcY,
                float shade, const std::string& what) {
  int mismatches = 0;
  for (int dy = 0; dy < 20; ++dy) {
    for (int dx = 0; dx < 20; ++dx) {
      const uint8_t* a = atlas.At(srcX + dx, srcY + dy);
      const uint8_t* p = shot.At(2 * (x + dx), 2 * (y + dy));
      for (int k = 0; k < 3; ++k) {
        if (std::abs(p[k] - static_cast<int>(a[k] * shade)) > 4) ++mismatches;
      }
    }
  }
  EXPECT_EQ(mismatches, 0) << what;
}

TEST(AchievementCapture, TheListShowsTheIconsOfUnlockedAchievementsAndThePadlock) {
  ASSERT_TRUE(fs::exists(BinDir() + "/stg0.spb")) << "build the pack first";
  e2e::ProgramDir dir;
  fs::copy_file(BinDir() + "/stg0.spb", dir.path() + "stg0.spb");
  std::vector<int32_t> states(Achievement::kCount, 0);
  for (int32_t id : {1, 2, 13, 54}) states[static_cast<size_t>(id)] = 1;
  ASSERT_TRUE(WriteAcvFile(dir.path() + "acv.dat", SerializeAcvStates(states)));
  const std::string captures = dir.path() + "captures";
  fs::create_directory(captures);

  // DOWN (208) five times to ACHIEVEMENT, Z (44) decides at 240; RIGHT (205)
  // at 260 moves the cursor to achievement 1; X (45) at 300 cancels.
  std::string keys;
  for (int i = 0; i < 5; ++i) {
    keys += std::to_string(210 + 4 * i) + " 208\n" + std::to_string(212 + 4 * i) + "\n";
  }
  keys += "240 44\n242\n260 205\n262\n300 45\n302\n";
  std::ofstream(dir.path() + "keys.txt") << keys;
  const e2e::ProgramDir::Result run =
      dir.Run({"QV_UNTHROTTLED=1", "QV_MAX_FRAMES=330", "QV_CAPTURE_DIR=" + captures,
               "QV_CAPTURE_FRAMES=280,320", "QV_INPUT_SCRIPT=" + dir.path() + "keys.txt"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.find("ERROR"), std::string::npos) << run.out;

  const std::optional<PngImage> atlas = IconAtlas();
  ASSERT_TRUE(atlas);
  const std::optional<PngImage> list = ReadPng(captures + "/frame-000280.png");
  ASSERT_TRUE(list) << IMG_GetError();
  ASSERT_EQ(list->w, 640);
  struct Case {
    int id;
    int srcX, srcY;  // the padlock at (1, 65)
  };
  const Case cases[] = {{0, 1, 65}, {2, 45, 87}, {13, 67, 109}, {20, 1, 65}, {54, 89, 197}};
  for (const Case& c : cases) {
    ExpectIcon(*list, *atlas, 34 + 26 * (c.id % 10), 37 + 26 * (c.id / 10), c.srcX, c.srcY, 0.8f,
               "achievement " + std::to_string(c.id));
  }
  SavePng(*list, e2e::KeptCapture("qv_achievement_list.png"));

  // Cancel uncovered the title: no icon left where achievement 13's was.
  const std::optional<PngImage> title = ReadPng(captures + "/frame-000320.png");
  ASSERT_TRUE(title) << "the program ended after cancel: " << IMG_GetError();
  int same = 0;
  for (int dy = 0; dy < 20; ++dy) {
    for (int dx = 0; dx < 20; ++dx) {
      const uint8_t* a = title->At(2 * (112 + dx), 2 * (63 + dy));
      const uint8_t* b = list->At(2 * (112 + dx), 2 * (63 + dy));
      same += a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
    }
  }
  EXPECT_LT(same, 100);
}

TEST(AchievementCapture, TheUnlockNoticeShowsTheIconOverTheTestScreen) {
  ASSERT_TRUE(fs::exists(BinDir() + "/stg0.spb"));
  // The program's files in a directory of their own: the build's own
  // records are neither read nor written.
  const e2e::ProgramDir home;
  fs::copy_file(BinDir() + "/stg0.spb", home.path() + "stg0.spb");
  const CaptureRun capture(30, 20);
  const fs::path oldDir = fs::current_path();
  Game& game = Game::Instance();
  ASSERT_TRUE(StartGameInProcess(game, home.path()));
  game.achievements = std::make_shared<Achievement>();
  game.achievements->entries[13].state = 1;
  const std::string title = game.achievements->Title(13);
  game.unlockQueue.push_back(13);
  game.sceneList->SetOverlay(std::make_shared<UnlockNotice>(game));
  game.sceneList->Push(std::make_shared<SceneTest>());
  app::RunFrameLoop(game);
  // Nothing of this run is saved.
  game.achievements.reset();
  game.unlockQueue.clear();
  app::Finalize(game);
  fs::current_path(oldDir);

  const std::optional<PngImage> shot = capture.Frame(20);
  ASSERT_TRUE(shot) << IMG_GetError();
  const std::optional<PngImage> atlas = IconAtlas();
  ASSERT_TRUE(atlas);
  // The notice at timer 19 has slid in fully at the right edge, as wide as
  // its title needs; its icon 3 pixels in and 4 down, white at alpha 0.7 or
  // 0.99 (it flashes every 2 frames) over the box (0.2 grey at 0.7 on black).
  const int iconX = 320 - (std::max(static_cast<int>(title.size()), 10) * 6 + 31) + 3;
  const float box = 0.2f * 0.7f * 255.0f;
  int best = 0;
  for (float alpha : {0.7f, 0.99f}) {
    int matches = 0;
    for (int dy = 0; dy < 20; ++dy) {
      for (int dx = 0; dx < 20; ++dx) {
        const uint8_t* p = shot->At(2 * (iconX + dx), 2 * (4 + dy));
        const uint8_t* a = atlas->At(67 + dx, 109 + dy);
        bool close = true;
        for (int k = 0; k < 3; ++k) {
          close = close && std::abs(p[k] - (a[k] * alpha + box * (1.0f - alpha))) < 6.0f;
        }
        matches += close;
      }
    }
    best = std::max(best, matches);
  }
  const uint8_t* centre = shot->At(2 * (iconX + 10), 2 * 14);
  EXPECT_EQ(best, 400) << "icon centre " << int{centre[0]} << "," << int{centre[1]} << ","
                       << int{centre[2]};
  // The test screen's largest copy sits at the bottom right, (154, 193) 44 × 55.
  int spritePixels = 0;
  for (int y = 193; y < 240; ++y) {
    for (int x = 154; x < 198; ++x) {
      const uint8_t* p = shot->At(2 * x, 2 * y);
      spritePixels += p[0] + p[1] + p[2] > 30;
    }
  }
  EXPECT_GT(spritePixels, 200);
  SavePng(*shot, e2e::KeptCapture("qv_unlock_notice.png"));
}

}  // namespace
