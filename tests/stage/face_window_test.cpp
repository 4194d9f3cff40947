#include "stage/face_window.h"

#include <gtest/gtest.h>

namespace {

TEST(FaceWindow, SettingALineShowsItAndRestartsTheWindow) {
  FaceWindow face;
  face.faceTimer = 77;
  face.lineTimers = {40, 40, 40};
  face.SetLine(1, "\x82\xa0");
  EXPECT_EQ(face.lines[1], "\x82\xa0");
  EXPECT_EQ(face.lineTimers, (std::array<int32_t, 3>{40, 0, 40}));
  EXPECT_EQ(face.faceTimer, 0);
  face.SetLine(1, nullptr);  // a nil text from a script
  EXPECT_EQ(face.lines[1], "");
  face.SetFace(4);
  EXPECT_EQ(face.faceId, 4);
}

TEST(FaceWindow, LinesOutsideTheThreeChangeNothing) {
  for (int32_t line : {-1, 3, 1000, -2147483647 - 1}) {
    FaceWindow face;
    face.faceTimer = 9;
    face.SetLine(line, "x");
    EXPECT_EQ(face.faceTimer, 9) << line;
    EXPECT_EQ(face.lines, (std::array<std::string, 3>{})) << line;
    EXPECT_EQ(face.lineTimers, (std::array<int32_t, 3>{-1, -1, -1})) << line;
  }
}

}  // namespace

// A line or the window stays 181 frames; the flash of an opening window
// lasts 11 frames and a later change does not flash again.
TEST(FaceWindow, TimersRunOutAfter181FramesAndTheOpeningFlashAfter11) {
  FaceWindow w;
  w.SetLine(1, "HELLO");
  int32_t lineShown = 0, windowShown = 0, flashed = 0;
  for (int32_t f = 0; f < 400; ++f) {
    if (f == 100) w.SetFace(3);  // restarts the window's timer, no new flash
    w.Step();
    lineShown += w.lineTimers[1] != -1 ? 1 : 0;
    windowShown += w.faceTimer != -1 ? 1 : 0;
    flashed += w.flash != -1 ? 1 : 0;
  }
  EXPECT_EQ(lineShown, 180);    // frames after the setting frame: 181 in all
  EXPECT_EQ(windowShown, 280);  // restarted at 100: 100 + 180
  EXPECT_EQ(flashed, 11);
  EXPECT_EQ(w.lines[1], "HELLO");

  w.Hide();
  EXPECT_EQ(w.faceTimer, -1);
  EXPECT_EQ(w.lines[1], "HELLO");  // hidden lines keep their text
}
