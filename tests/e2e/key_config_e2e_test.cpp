// The real program on the real content pack, headless, driven by scripted
// keys: the title opens the configuration screen, which changes MILD, both
// volumes and the decide key; QUIT writes "config.dat" and "key.cfg", and a
// second run reads them back, so that the new key decides and the old one no
// longer does. A capture of the screen is kept for a look.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "program_fixture.h"
#include "selene/Selene.h"
#include "support/png_image.h"

namespace {

using e2e::ReadFile;

namespace fs = std::filesystem;
using e2e::Keys;
using e2e::ProgramDir;

class KeyConfigRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string pack = std::string(std::getenv("QV_BIN_DIR")) + "/stg0.spb";
    ASSERT_TRUE(fs::exists(pack)) << "build the pack first";
    fs::copy_file(pack, dir.path() + "stg0.spb");
    captures = dir.path() + "captures";
    fs::create_directory(captures);
  }

  ProgramDir::Result Run(int maxFrames, const std::string& captureFrames, const Keys& keys) {
    const std::string path = dir.path() + "keys.txt";
    std::ofstream(path) << keys.text();
    fs::remove_all(captures);
    fs::create_directory(captures);
    return dir.Run({"QV_UNTHROTTLED=1", "QV_MAX_FRAMES=" + std::to_string(maxFrames),
                    "QV_CAPTURE_DIR=" + captures, "QV_CAPTURE_FRAMES=" + captureFrames,
                    "QV_INPUT_SCRIPT=" + path});
  }

  std::string Capture(int frame) const {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", frame);
    return captures + "/" + name;
  }

  ProgramDir dir;
  std::string captures;
};

// The RGB of target pixel (x, y) of a 640 × 480 capture.
std::vector<int> Pixel(const PngImage& s, int x, int y) {
  const uint8_t* p = s.At(2 * x, 2 * y);
  return {p[0], p[1], p[2]};
}

TEST_F(KeyConfigRun, ChangesAreSavedOnQuitAndTheNextRunDecidesWithTheNewKey) {
  // Title: down four times to CONFIG, Z opens the screen. There: MILD, SE
  // down three, BGM up one, then down to the decide row (11) and SPACE is
  // captured; down to QUIT (19) and Z, still the decide key, leaves.
  Keys keys(210);
  keys.Tap(Selene::KEY_DOWN, 4).Wait(8).Tap(Selene::KEY_Z).Wait(16);
  keys.Tap(Selene::KEY_LEFT)
      .Tap(Selene::KEY_DOWN)
      .Tap(Selene::KEY_LEFT, 3)
      .Tap(Selene::KEY_DOWN)
      .Tap(Selene::KEY_RIGHT)
      .Tap(Selene::KEY_DOWN, 9);
  const int onDecideRow = keys.frame() + 1;
  keys.Tap(Selene::KEY_SPACE).Tap(Selene::KEY_DOWN, 8).Tap(Selene::KEY_Z);
  const int afterQuit = keys.frame() + 20;
  ProgramDir::Result run =
      Run(afterQuit + 10, std::to_string(onDecideRow) + "," + std::to_string(afterQuit), keys);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.find("ERROR"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("key configuration:"), std::string::npos) << run.out;

  const std::string config = ReadFile(dir.path() + "config.dat");
  const std::string expectedConfig = std::string(
      "\x01\0\0\0"
      "\x2f\0\0\0"
      "\x33\0\0\0"
      "\0\0\0\0"
      "\x01\0\0\0"
      "\0\0\0\0"
      "\0\0\0\0"
      "\0\0\0\0"
      "AAA\0\0\0\0\0\0\0\0\0\0\0\0\0",
      48);
  EXPECT_EQ(config, expectedConfig);
  EXPECT_EQ(ReadFile(dir.path() + "key.cfg"),
            "PadId = 0\n"
            "Button1 = 0\nButton2 = 1\nButton3 = 2\nButton4 = 0\nButton5 = 1\n"
            "Button6 = 2\nButton7 = 3\nButton8 = 4\nButton9 = 5\nButton10 = 6\n"
            "KB1 = 57\nKB2 = 45\nKB3 = 46\nKB4 = 44\nKB5 = 45\n"
            "KB6 = 30\nKB7 = 31\nKB8 = 32\nKB9 = 16\nKB10 = 17\n");

  // The screen on the decide row: the list panel's grey, the binding
  // panel's darker grey, and the blue binding bar of the cursor row.
  const std::optional<PngImage> shot = ReadPng(Capture(onDecideRow));
  ASSERT_TRUE(shot) << IMG_GetError();
  SavePng(*shot, e2e::KeptCapture("qv_key_config_capture.png"));
  for (const int c : Pixel(*shot, 25, 220)) EXPECT_NEAR(c, 51, 2) << "list panel";
  for (const int c : Pixel(*shot, 178, 200)) EXPECT_NEAR(c, 31, 2) << "binding panel";
  const std::vector<int> bar = Pixel(*shot, 230, 40 + 11 * 9 + 4);
  EXPECT_GT(bar[2], bar[0] + 40) << "blue binding bar";
  // Back on the title after QUIT.
  EXPECT_TRUE(fs::exists(Capture(afterQuit)));

  // Second run: the title's QUIT. Z decides nothing any more; SPACE ends it.
  Keys again(210);
  again.Tap(Selene::KEY_UP).Wait(8).Tap(Selene::KEY_Z).Wait(20);
  const int stillRunning = again.frame();
  again.Tap(Selene::KEY_SPACE);
  const int afterSpace = again.frame() + 20;
  run =
      Run(afterSpace + 100, std::to_string(stillRunning) + "," + std::to_string(afterSpace), again);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(fs::exists(Capture(stillRunning))) << "Z ended the program";
  EXPECT_FALSE(fs::exists(Capture(afterSpace))) << "SPACE did not decide";
}

}  // namespace
