// The face window's state that events and scripts set: the face shown and
// its three text lines, with the frames since each was set.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct FaceWindow {
  static constexpr int32_t kLines = 3;

  int32_t faceId = 0;
  int32_t faceTimer = -1;  // frames since the window last changed; -1 hidden
  std::array<std::string, kLines> lines;
  std::array<int32_t, kLines> lineTimers{-1, -1, -1};  // -1: line hidden

  // Shows face `id` and restarts the window's timer.
  void SetFace(int32_t id);
  // Line `line` = `text` (null: empty), shown at once; the window's timer
  // restarts. A line outside 0..2 changes nothing.
  void SetLine(int32_t line, const char* text);
};
