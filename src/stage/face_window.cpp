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
