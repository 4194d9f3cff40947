// An in-process run of the game whose frames are captured: for the object's
// life the test hooks run unthrottled for at most `maxFrames` frames and
// capture `captureFrame` into a temporary directory; afterwards the hooks
// are unset and the directory removed.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>

class CaptureRun {
 public:
  CaptureRun(int32_t maxFrames, int32_t captureFrame);
  ~CaptureRun();
  CaptureRun(const CaptureRun&) = delete;
  CaptureRun& operator=(const CaptureRun&) = delete;

  // The captured frame as RGBA32, or null when it was not written; the
  // caller frees it.
  SDL_Surface* Frame(int32_t frame) const;

 private:
  std::filesystem::path dir_;
};
