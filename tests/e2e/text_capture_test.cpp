// A frame of the program captured through the engine: the unlock notice's
// bitmap text drawn into the 320 × 240 target and stretched ×2 to the window.
// Runs Game in this process with the real engine module, at home in a
// temporary directory that holds the pack.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/run.h"
#include "app/startup.h"
#include "capture_run.h"
#include "core/game.h"
#include "core/registry.h"
#include "core/window_scale.h"
#include "game_start.h"
#include "program_fixture.h"
#include "support/png_image.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};

Rgb Pixel(const PngImage& s, int x, int y) {
  const uint8_t* p = s.At(x, y);
  return Rgb{p[0], p[1], p[2]};
}

TEST(TextCapture, UnlockNoticeTextIsDrawnFromTheFontScaledTwice) {
  const char* bin = std::getenv("QV_BIN_DIR");
  ASSERT_NE(bin, nullptr);
  const TempDir dir("text_capture");
  const std::string home = dir.prefix();
  e2e::WriteZip(home + "stg0.spb", e2e::FixturePack());
  const fs::path oldDir = fs::current_path();
  const CaptureRun capture(20, 20);

  Game& game = Game::Instance();
  ResetProcessState(game);
  for (int32_t id = 0; id <= 3; ++id) GetTextureSettings()[id] = "font.png";
  SetWindowScale(2);
  app::SetEngineLibrary(MakeSharedLibrary(std::string(bin) + "/Selene.so"));
  game.unlockQueue.push_back(0);
  app::Run(game, home);
  game.unlockQueue.clear();
  GetTextureSettings().clear();
  fs::current_path(oldDir);

  const std::optional<PngImage> shot = capture.Frame(20);
  ASSERT_TRUE(shot) << IMG_GetError();
  ASSERT_EQ(shot->w, 640);
  ASSERT_EQ(shot->h, 480);

  // Frame 20 shows the notice at timer 19: box 91 wide at the right edge
  // (x 229), fully slid in (y 0). "UNLOCKED:" starts at target (257, 5);
  // each glyph is a 6 × 8 cell: white top row and left column, a marker
  // pixel, the grey box through the rest. Every target pixel is 2 × 2.
  auto expect = [&](int tx, int ty, bool white) {
    for (int dy = 0; dy < 2; ++dy) {
      for (int dx = 0; dx < 2; ++dx) {
        const Rgb p = Pixel(*shot, 2 * tx + dx, 2 * ty + dy);
        SCOPED_TRACE("target " + std::to_string(tx) + "," + std::to_string(ty));
        if (white) {
          EXPECT_EQ(p.r, 255);
          EXPECT_EQ(p.g, 255);
          EXPECT_EQ(p.b, 255);
        } else {
          EXPECT_NEAR(p.r, 36, 2);  // 0.2 grey at alpha 0.7 over black
          EXPECT_NEAR(p.b, 36, 2);
        }
      }
    }
  };
  for (int y = 5; y <= 12; ++y) expect(257, y, true);   // 'U': left column
  for (int x = 257; x <= 262; ++x) expect(x, 5, true);  // top row
  expect(258, 9, true);                                 // 'U' is column 5, row 3: marker at (1, 4)
  expect(259, 9, false);
  expect(260, 8, false);
  expect(263, 10, true);  // 'N' (column 14, row 2): left column
  expect(268, 8, true);   // marker at (5, 3)
  expect(266, 8, false);
  expect(231, 20, false);  // inside the box, left of the text
  const Rgb outside = Pixel(*shot, 2 * 227, 40);
  EXPECT_EQ(outside.r + outside.g + outside.b, 0);  // black left of the box

  SavePng(*shot, e2e::KeptCapture("qv_text_capture.png"));
}

}  // namespace
