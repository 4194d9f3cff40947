// The window's drawing area. Everything is drawn into a 320 × 240 target that
// the last step of every frame stretches to this size.
#pragma once

#include <cstdint>

extern int32_t screenWidth;
extern int32_t screenHeight;
extern float screenWidthF;
extern float screenHeightF;

// The window scale given on the command line: every argument after the
// program name that is exactly "1", "2", "3" or "4" sets it, a later one
// winning; anything else is ignored. 2 when none matches.
int32_t ParseWindowScale(int argc, const char* const* argv);

// Sets the four sizes above to scale × 320 by scale × 240.
void SetWindowScale(int32_t scale);
