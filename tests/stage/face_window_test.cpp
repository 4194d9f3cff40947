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
