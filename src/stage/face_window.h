// The face window's state that events and scripts set: the face shown and
// its three text lines, with the frames since each was set, and the short
// flash when the window opens.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct FaceWindow {
  static constexpr int32_t kLines = 3;
  static constexpr int32_t kShownFrames = 181;  // a line or the window stays this long
  static constexpr int32_t kFlashFrames = 11;

  int32_t faceId = 0;
  int32_t faceTimer = -1;  // frames since the window last changed; -1 hidden
  std::array<std::string, kLines> lines;
  std::array<int32_t, kLines> lineTimers{-1, -1, -1};  // -1: line hidden
  int32_t prevFaceTimer = -1;                          // faceTimer as the previous step left it
  int32_t flash = -1;  // frames since the window opened, -1 when no flash

  // Shows face `id` and restarts the window's timer.
  void SetFace(int32_t id);
  // Line `line` = `text` (null: empty), shown at once; the window's timer
  // restarts. A line outside 0..2 changes nothing.
  void SetLine(int32_t line, const char* text);
  // Hides the window, its lines and the flash and forgets the face; the
  // lines keep their texts.
  void Hide();
  // One frame: starts the flash when the window has just opened, then
  // advances the flash (over after kFlashFrames frames) and the timers (each
  // hidden again after kShownFrames frames).
  void Step();
};
