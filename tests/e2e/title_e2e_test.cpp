// The real program on the real content pack (build/bin/stg0.spb), headless:
// the start-up completes without a message box, the title menu is drawn from
// the pack's font sheet, and scripted keys move the cursor to QUIT and end
// the program.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "program_fixture.h"
#include "support/png_image.h"

namespace {

namespace fs = std::filesystem;
using e2e::ProgramDir;

// The title's menu without the extra game: 7 items of 8-pixel text, 16 apart
// from top = 224 - 7 * 16; the item under the cursor at x 194, text 4 below
// its row.
constexpr int kMenuTop = 224 - 7 * 16;
constexpr int kCursorTextX = 176 + 18;
int ItemTextY(int index) { return kMenuTop + index * 16 + 4; }

std::string PackPath() { return std::string(std::getenv("QV_BIN_DIR")) + "/stg0.spb"; }

// Reads one entry of the built pack.
std::vector<uint8_t> PackEntry(const std::string& name) {
  std::vector<uint8_t> data;
  int error = 0;
  zip_t* zip = zip_open(PackPath().c_str(), ZIP_RDONLY, &error);
  if (zip == nullptr) return data;
  zip_stat_t st;
  if (zip_stat(zip, name.c_str(), 0, &st) == 0) {
    if (zip_file_t* f = zip_fopen(zip, name.c_str(), 0)) {
      data.resize(st.size);
      if (zip_fread(f, data.data(), st.size) != static_cast<zip_int64_t>(st.size)) data.clear();
      zip_fclose(f);
    }
  }
  zip_close(zip);
  return data;
}

// A program directory holding the real pack.
class TitleRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(PackPath())) << "build the pack first";
    fs::copy_file(PackPath(), dir.path() + "stg0.spb");
    captures = dir.path() + "captures";
    fs::create_directory(captures);
  }

  ProgramDir::Result Run(int maxFrames, const std::string& captureFrames,
                         const std::string& inputScript = std::string()) {
    std::vector<std::string> env{"QV_UNTHROTTLED=1", "QV_MAX_FRAMES=" + std::to_string(maxFrames),
                                 "QV_CAPTURE_DIR=" + captures,
                                 "QV_CAPTURE_FRAMES=" + captureFrames};
    if (!inputScript.empty()) {
      const std::string path = dir.path() + "keys.txt";
      std::ofstream(path) << inputScript;
      env.push_back("QV_INPUT_SCRIPT=" + path);
    }
    return dir.Run(env);
  }

  std::string Capture(int frame) const {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", frame);
    return captures + "/" + name;
  }

  static void ExpectCleanStart(const ProgramDir::Result& run, const std::string& home) {
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), home + "\n");
    // Message boxes go to standard error under their captions.
    EXPECT_EQ(run.err.find("(line "), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Selene.so"), std::string::npos) << run.err;
    // The scripts' Init and key configuration ran without a report.
    EXPECT_EQ(run.out.find("ERROR: "), std::string::npos) << run.out;
  }

  // Every pixel of the glyphs of `text` (size 1, top-left at target x, y)
  // against the 6 × 8 sheet: a set pixel of the sheet is pure white in the
  // capture (2 × 2 window pixels per target pixel); an empty one shows the
  // red cursor bar through, so it is not white.
  static void ExpectCursorText(const PngImage& shot, const PngImage& sheet, const std::string& text,
                               int x, int y) {
    int setPixels = 0;
    for (size_t k = 0; k < text.size(); ++k) {
      const int c = static_cast<unsigned char>(text[k]);
      const int column = (c - 32) % 16, row = (c - 32) / 16;
      for (int gy = 0; gy < 8; ++gy) {
        for (int gx = 0; gx < 6; ++gx) {
          const bool set = sheet.At(column * 6 + gx, row * 8 + gy)[3] != 0;
          setPixels += set ? 1 : 0;
          const int tx = x + 6 * static_cast<int>(k) + gx, ty = y + gy;
          for (int d = 0; d < 4; ++d) {
            const uint8_t* p = shot.At(2 * tx + d % 2, 2 * ty + d / 2);
            SCOPED_TRACE(text + " '" + static_cast<char>(c) + "' glyph pixel " +
                         std::to_string(gx) + "," + std::to_string(gy));
            if (set) {
              EXPECT_EQ(p[0] + p[1] + p[2], 3 * 255);
            } else {
              EXPECT_LT(p[1], 250);
            }
          }
        }
      }
    }
    EXPECT_GT(setPixels, 4 * static_cast<int>(text.size())) << "the font sheet draws " << text;
  }

  ProgramDir dir;
  std::string captures;
};

std::optional<PngImage> FontSheet() {
  const std::vector<uint8_t> png = PackEntry("img/fonta.png");
  return ReadPngBytes(png.data(), png.size());
}

TEST_F(TitleRun, StartsOnTheRealPackAndDrawsTheMenuFromTheFontSheet) {
  const ProgramDir::Result run = Run(241, "100,241");
  ExpectCleanStart(run, dir.path());

  const std::optional<PngImage> sheet = FontSheet();
  ASSERT_TRUE(sheet) << "img/fonta.png";
  ASSERT_EQ(sheet->w, 96);
  const std::optional<PngImage> shot = ReadPng(Capture(241));
  ASSERT_TRUE(shot) << IMG_GetError();
  ASSERT_EQ(shot->w, 640);
  ASSERT_EQ(shot->h, 480);
  // Frame 241 of the program is frame 240 of the title: the menu alone, the
  // cursor on GAME START.
  ExpectCursorText(*shot, *sheet, "GAME START", kCursorTextX, ItemTextY(0));
  // The other items are dimmed: nothing of them is pure white.
  for (int y = ItemTextY(1); y < ItemTextY(7); ++y) {
    for (int x = 188; x < 300; ++x) {
      const uint8_t* p = shot->At(2 * x, 2 * y);
      ASSERT_LT(p[0] + p[1] + p[2], 3 * 255) << x << "," << y;
    }
  }
  SavePng(*shot, e2e::KeptCapture("qv_title_capture.png"));

  // Frame 100 is inside the intro's white flash: ten white bands stacked
  // across the logo's middle (target y 113).
  const std::optional<PngImage> intro = ReadPng(Capture(100));
  ASSERT_TRUE(intro) << IMG_GetError();
  const uint8_t* p = intro->At(320, 226);
  EXPECT_GT(p[0], 200);
  EXPECT_EQ(p[0], p[1]);
  EXPECT_EQ(p[0], p[2]);
}

TEST_F(TitleRun, ScriptedKeysMoveTheCursorToQuitAndEndTheProgram) {
  // DOWN (208) six times from frame 210, two frames held and two released;
  // the cursor goes from GAME START to QUIT. Z (44) at frame 260 decides.
  std::string keys;
  for (int i = 0; i < 6; ++i) {
    keys += std::to_string(210 + 4 * i) + " 208\n" + std::to_string(212 + 4 * i) + "\n";
  }
  keys += "260 44\n262\n";
  const ProgramDir::Result run = Run(600, "250,300", keys);
  ExpectCleanStart(run, dir.path());

  const std::optional<PngImage> sheet = FontSheet();
  ASSERT_TRUE(sheet);
  const std::optional<PngImage> before = ReadPng(Capture(250));
  ASSERT_TRUE(before) << "the program ended before frame 250: " << IMG_GetError();
  ExpectCursorText(*before, *sheet, "QUIT", kCursorTextX, ItemTextY(6));
  EXPECT_FALSE(fs::exists(Capture(300))) << "the program ran on after QUIT";
}

}  // namespace
