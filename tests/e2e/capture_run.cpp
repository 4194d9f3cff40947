/*
 * Sets the four test-hook environment variables for the object's life, with captures pointed at
 * its temporary directory, and unsets them in the destructor; Frame reads one captured frame back
 * as a PNG.
 */
#include "capture_run.h"

#include <cstdio>
#include <cstdlib>
#include <string>

CaptureRun::CaptureRun(int32_t maxFrames, int32_t captureFrame) : dir_("capture") {
  setenv("QV_UNTHROTTLED", "1", 1);
  setenv("QV_MAX_FRAMES", std::to_string(maxFrames).c_str(), 1);
  setenv("QV_CAPTURE_FRAMES", std::to_string(captureFrame).c_str(), 1);
  setenv("QV_CAPTURE_DIR", dir_.path().c_str(), 1);
}

CaptureRun::~CaptureRun() {
  for (const char* name :
       {"QV_CAPTURE_DIR", "QV_CAPTURE_FRAMES", "QV_MAX_FRAMES", "QV_UNTHROTTLED"}) {
    unsetenv(name);
  }
}

std::optional<PngImage> CaptureRun::Frame(int32_t frame) const {
  char name[32];
  // The name is zero-padded to six digits, so frame 70 gives "frame-000070.png".
  std::snprintf(name, sizeof name, "frame-%06d.png", frame);
  return ReadPng((dir_ / name).string());
}
