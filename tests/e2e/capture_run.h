// An in-process run of the game whose frames are captured: for the object's
// life the test hooks run unthrottled for at most `maxFrames` frames and
// capture `captureFrame` into a temporary directory; afterwards the hooks
// are unset and the directory removed.
#pragma once

#include <cstdint>
#include <optional>

#include "support/png_image.h"
#include "support/temp_dir.h"

class CaptureRun {
 public:
  CaptureRun(int32_t maxFrames, int32_t captureFrame);
  ~CaptureRun();
  CaptureRun(const CaptureRun&) = delete;
  CaptureRun& operator=(const CaptureRun&) = delete;

  // The captured frame, or nothing when it was not written.
  std::optional<PngImage> Frame(int32_t frame) const;

 private:
  TempDir dir_;
};
