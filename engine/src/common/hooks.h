// Test and headless hooks, read once from the environment:
//   QV_MAX_FRAMES=N        the frame pump answers false at call N+1
//   QV_UNTHROTTLED=1       the frame pump never waits
//   QV_INPUT_SCRIPT=FILE   scripted keyboard ("FRAME CODE[,CODE...]" lines)
//   QV_CAPTURE_DIR=DIR and QV_CAPTURE_FRAMES=F1,F2,...  window captures
//   QV_HEADLESS=1          no display: never open GUI boxes; draw only the
//                          captured frames (none at all: no renderer)
//   QV_DRAW_ALL=1          draw every frame even with QV_HEADLESS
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
  bool drawingFree = false;            // QV_HEADLESS=1 without QV_DRAW_ALL

  bool WantsCapture(int64_t frame) const;
  // Whether frame `frame` is drawn: every frame, or only the captured ones in
  // a drawing-free run.
  bool DrawsFrame(int64_t frame) const;
  // False in a drawing-free run that captures nothing: no frame ever draws.
  bool NeedsRenderer() const;
};

// The hooks of this process (parsed on first use).
const Hooks& GetHooks();
// Re-reads the environment; for tests that change it.
void ReloadHooks();

// The frame number of the current frame: 0 before the first pump, then 1, 2, ...
int64_t CurrentFrame();
void SetCurrentFrame(int64_t frame);

}  // namespace Selene::impl
