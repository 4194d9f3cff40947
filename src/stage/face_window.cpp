/*
 * Keeps the face window's timers: the setters restart them at 0, Hide sets them to -1, and Step,
 * once per frame, advances them and the flash.
 */
#include "stage/face_window.h"

void FaceWindow::SetFace(int32_t id) {
  faceId = id;
  faceTimer = 0;
}

void FaceWindow::SetLine(int32_t line, const char* text) {
  if (line < 0 || line >= kLines) return;
  lines[line] = text != nullptr ? text : "";
  lineTimers[line] = 0;
  faceTimer = 0;
}

void FaceWindow::Hide() {
  faceId = 0;
  faceTimer = -1;
  prevFaceTimer = -1;
  flash = -1;
  lineTimers.fill(-1);
}

namespace {

// A running timer grows by one and is hidden once it passes the last frame.
void Advance(int32_t& timer) {
  if (timer == -1) return;
  if (++timer >= FaceWindow::kShownFrames) timer = -1;
}

}  // namespace

void FaceWindow::Step() {
  // The window counts as opening when faceTimer leaves -1 between two steps. A SetFace while it is
  // shown restarts the timer without a new flash.
  if (prevFaceTimer == -1 && faceTimer != -1) flash = 0;
  prevFaceTimer = faceTimer;
  if (flash != -1) {
    const int32_t before = flash++;
    if (before > kFlashFrames - 1) flash = -1;
  }
  for (int32_t& t : lineTimers) Advance(t);
  Advance(faceTimer);
}
