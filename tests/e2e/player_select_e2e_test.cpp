// The real program on the test pack of whole stages (the sample pack with
// the fixture stage set), headless: GAME START opens the
// player select over the darkened title, the portrait frame turns from red
// (TYPE-A) to blue (TYPE-B) and the portrait is drawn from the pack; cancel
// goes back to the title, and a decision fades to black and starts the stage
// 30 frames later. Captures are kept as qv_player_select_*.png for a
// person to look at.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "program_fixture.h"
#include "stage_pack.h"
#include "support/png_image.h"

namespace {

using e2e::ReadFile;

namespace fs = std::filesystem;
// A capture of the 640 × 480 window (2 × 2 pixels per target pixel).
struct SelectCapture {
  explicit SelectCapture(const std::string& path) : image(ReadPng(path)) {}

  // The pixel of target position (x, y).
  const uint8_t* At(int x, int y) const { return image->At(2 * x, 2 * y); }
  // Target pixels in the rectangle brighter than a dark grey.
  int Lit(int x0, int y0, int w, int h) const {
    int lit = 0;
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x) {
        const uint8_t* p = At(x, y);
        lit += p[0] + p[1] + p[2] > 96 ? 1 : 0;
      }
    }
    return lit;
  }
  std::optional<PngImage> image;
};

TEST(PlayerSelectRun, ChoosesCancelsAndStartsTheGameThirtyFramesAfterTheDecision) {
  const stage_pack::TestBinDir bin;
  const std::string dir = bin.path() + "/";
  const std::string captures = dir + "captures";
  fs::create_directory(captures);
  // Z (44) on GAME START at 130; down (208) at 160 takes TYPE-B; X (45) at
  // 180 cancels; Z at 200 opens the select again and Z at 204 decides.
  std::ofstream(dir + "keys.txt")
      << "130 44\n132\n160 208\n162\n180 45\n182\n200 44\n202\n204 44\n206\n";
  const e2e::Result run =
      e2e::Run(dir, {"QV_UNTHROTTLED=1", "QV_MAX_FRAMES=260", "QV_CAPTURE_DIR=captures",
                     "QV_CAPTURE_FRAMES=150,170,190,232", "QV_INPUT_SCRIPT=keys.txt",
                     "QV_STATE_HASH=hashes.txt"});
  const std::string& out = run.out;
  const std::string& err = run.err;
  EXPECT_EQ(run.exitCode, 0) << err;
  EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
  EXPECT_EQ(err.find("(line "), std::string::npos) << err;

  auto path = [&](int frame) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06d.png", frame);
    return captures + name;
  };
  const SelectCapture typeA(path(150)), typeB(path(170)), title(path(190)), fade(path(232));
  ASSERT_TRUE(typeA.image && typeB.image && title.image && fade.image) << IMG_GetError();
  SavePng(*typeA.image, e2e::KeptCapture("qv_player_select_a.png"));
  SavePng(*typeB.image, e2e::KeptCapture("qv_player_select_b.png"));

  // The portrait frame's border: red for TYPE-A, blue for TYPE-B.
  const uint8_t* red = typeA.At(194, 100);
  EXPECT_GT(red[0], 240);
  EXPECT_LT(red[1] + red[2], 16);
  const uint8_t* blue = typeB.At(194, 100);
  EXPECT_EQ(blue[0], 51);
  EXPECT_EQ(blue[1], 102);
  EXPECT_EQ(blue[2], 255);
  // The portrait (80 × 96 around (245, 95)) is drawn inside the black frame.
  for (const SelectCapture* shot : {&typeA, &typeB}) {
    EXPECT_GT(shot->Lit(205, 47, 80, 96), 80 * 96 / 8);
  }
  // Back on the title: no portrait frame.
  const uint8_t* back = title.At(194, 100);
  EXPECT_FALSE(back[0] > 240 && back[1] + back[2] < 16);
  EXPECT_FALSE(back[0] == 51 && back[1] == 102 && back[2] == 255);
  // Two frames before the game: almost black all over.
  EXPECT_LT(fade.Lit(0, 0, 320, 240), 320 * 240 / 50);

  // Decided at program frame 204: the stage runs its first frame at 235 and
  // then every frame to the end of the run.
  // Stage frame lines only: the log also holds the scene-stack lines.
  std::istringstream lines(ReadFile(dir + "hashes.txt"));
  std::vector<int32_t> frames;
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line[0] >= '0' && line[0] <= '9') frames.push_back(std::stoi(line));
  }
  ASSERT_FALSE(frames.empty()) << "no stage ran";
  EXPECT_EQ(frames.front(), 1);
  EXPECT_EQ(frames.size(), 260u - 234u);
}

}  // namespace
