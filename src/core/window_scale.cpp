/*
 * Holds the window size as globals, 640 × 480 (scale 2) until SetWindowScale changes them, and
 * reads the scale from single-digit command-line arguments.
 */
#include "core/window_scale.h"

#include <cstring>

int32_t screenWidth = 640;
int32_t screenHeight = 480;
float screenWidthF = 640.0f;
float screenHeightF = 480.0f;

int32_t ParseWindowScale(int argc, const char* const* argv) {
  int32_t scale = 2;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    // An empty argument fails the first test, so arg[1] is never read past its terminator.
    if (arg[0] >= '1' && arg[0] <= '4' && arg[1] == '\0') scale = arg[0] - '0';
  }
  return scale;
}

void SetWindowScale(int32_t scale) {
  screenWidth = scale * 320;
  screenHeight = scale * 240;
  screenWidthF = static_cast<float>(screenWidth);
  screenHeightF = static_cast<float>(screenHeight);
}
