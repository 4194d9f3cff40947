// The numeric helpers of the script API, also used by the program's own code.
// Angles are degrees, 0 pointing up and 90 to the right; pi is 3.1416
// throughout, as the scripts' own angle arithmetic uses it.
#pragma once

#include <cstdint>

#include "selene/Selene.h"

inline constexpr float kPi = 3.1416f;

// Degrees to radians with kPi.
inline float ToRadians(float deg) { return deg / 180.0f * kPi; }

// a + (draw % (b - a)) with one draw of the game generator; the range may run
// downwards (b < a). An empty range (a == b) still draws once and gives a.
int32_t RandomRange(int32_t a, int32_t b);

// Distance between two points, in single precision.
float Distance(float x1, float y1, float x2, float y2);
// Direction from the first point to the second, in degrees (divided by 3.1416).
float Angle(float x1, float y1, float x2, float y2);
// r reduced into [0, 2pi); d reduced into [0, 360).
float RadianNormalize(float r);
float DegreeNormalize(float d);

// The blinking colour of a ratio text: the row of `ratio`, switching between
// its two colours every 4 frames.
Selene::ColorF GetRatioTextColor(int32_t ratio, int32_t frame);
