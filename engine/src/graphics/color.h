// Colour conversion shared by the drawing calls.
#pragma once

#include <cstdint>

namespace Selene::impl {

// Clamps to 0..1; NaN counts as 0.
inline float Clamp01(float v) {
  if (!(v > 0.0f)) return 0.0f;
  return v > 1.0f ? 1.0f : v;
}

// 0..1 to 0..255, rounded.
inline uint8_t ToByte(float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); }

}  // namespace Selene::impl
