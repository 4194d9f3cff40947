/*
 * Numeric helpers used by gameplay and scripts: a random integer in a half-open range, distance
 * and angle between two points, wrapping of radians and degrees into one turn, and the blinking
 * colour of the ratio text. Angle measures degrees from the negative y direction toward positive
 * x, within -180..180. Both normalizers return values already in range unchanged and otherwise
 * remove whole turns with script::TruncateToInt before a final correction for negatives.
 */
#include "core/math.h"

#include <cmath>

#include "platform/random.h"
#include "script/bind/number.h"

int32_t RandomRange(int32_t a, int32_t b) {
  // The span is computed in 64 bits so b - a cannot overflow for any two int32 values.
  const int64_t span = static_cast<int64_t>(b) - a;
  const int64_t draw = platform::Random();
  // The draw is taken before this check, so the random sequence advances even when a equals b.
  if (span == 0) return a;
  // For a = 3, b = 7 and a non-negative draw: span 4, draw % 4 in 0..3, result 3..6; b itself is
  // not reached.
  return static_cast<int32_t>(a + draw % span);
}

float Distance(float x1, float y1, float x2, float y2) {
  const float p = x1 - x2;
  const float q = y1 - y2;
  const float sum = p * p + q * q;
  return std::sqrt(sum);
}

float Angle(float x1, float y1, float x2, float y2) {
  const float p = x2 - x1;
  // y is negated so a target straight at smaller y gives 0: (0,0)→(0,-5) gives atan2(0,5) = 0,
  // (0,0)→(10,0) gives 90, (0,0)→(-10,0) gives -90.
  const float q = -(y2 - y1);
  return static_cast<float>(std::atan2(static_cast<double>(p), static_cast<double>(q)) * 180.0 /
                            static_cast<double>(kPi));
}

float RadianNormalize(float r) {
  constexpr float P = 6.2831855f;
  constexpr float H = 3.1415927f;
  if (r >= 0.0f && r < P) return r;
  // r = 7: k = 1, t = 7 - 6.2831855 ≈ 0.717. r = -1: k truncates to 0, t = -1, then -1 + 6.2831855
  // ≈ 5.283.
  const int32_t k = script::TruncateToInt(static_cast<double>(r) / P);
  const float t = static_cast<float>(static_cast<double>(r) - 2.0 * k * static_cast<double>(H));
  if (t >= 0.0f) return t;
  return static_cast<float>(static_cast<double>(t) + P);
}

float DegreeNormalize(float d) {
  if (d >= 0.0f && d < 360.0f) return d;
  // d = 725: k = 2, t = 5. d = -30: k = 0, t = -30, returned as 330.
  const int32_t k = script::TruncateToInt(static_cast<double>(d) / 360.0);
  const float t = static_cast<float>(static_cast<double>(d) - k * 360.0);
  if (t >= 0.0f) return t;
  return static_cast<float>(static_cast<double>(t) + 360.0);
}

Selene::ColorF GetRatioTextColor(int32_t ratio, int32_t frame) {
  struct Row {
    Selene::ColorF first, second;
  };
  static constexpr Row kRows[] = {
      {{1.0f, 1.0f, 1.0f, 0.5f}, {1.0f, 1.0f, 1.0f, 0.5f}},  // below 2
      {{1.0f, 0.9f, 0.0f, 1.0f}, {1.0f, 1.0f, 0.8f, 1.0f}},  // 2 to 15
      {{1.0f, 0.5f, 0.0f, 1.0f}, {1.0f, 1.0f, 0.0f, 1.0f}},  // 16 to 31
      {{1.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 0.8f, 0.8f, 1.0f}},  // 32 to 55
      {{1.0f, 1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f}},  // 56 and above
  };
  // Ratio 20 picks the third row, 56 or more the last; anything below 2 the dim white.
  const Row& row = ratio < 2    ? kRows[0]
                   : ratio < 16 ? kRows[1]
                   : ratio < 32 ? kRows[2]
                   : ratio < 56 ? kRows[3]
                                : kRows[4];
  // The colour flips every four frames: frames 0..3 give first, 4..7 second, 8..11 first again.
  const int32_t q = frame / 4;
  return q % 2 != 0 ? row.second : row.first;
}
