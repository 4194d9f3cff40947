// Test and headless hooks, read once from the environment:
//   QV_MAX_FRAMES=N        the frame pump answers false at call N+1
//   QV_UNTHROTTLED=1       the frame pump never waits
//   QV_INPUT_SCRIPT=FILE   scripted keyboard ("FRAME CODE[,CODE...]" lines)
//   QV_CAPTURE_DIR=DIR and QV_CAPTURE_FRAMES=F1,F2,...  window captures
//   QV_HEADLESS=1          no display: never open GUI boxes
// Frames are counted from 1 by frame-pump calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Selene::impl {

struct Hooks {
  int64_t maxFrames = -1;  // -1: no limit
  bool unthrottled = false;
  std::string inputScript;
  std::string captureDir;
  std::vector<int64_t> captureFrames;  // sorted
  bool headless = false;               // QV_HEADLESS or an offscreen/dummy driver

  bool WantsCapture(int64_t frame) const;
};

// The hooks of this process (parsed on first use).
const Hooks& GetHooks();
// Re-reads the environment; for tests that change it.
void ReloadHooks();

// The frame number of the current frame: 0 before the first pump, then 1, 2, ...
int64_t CurrentFrame();
void SetCurrentFrame(int64_t frame);

}  // namespace Selene::impl
