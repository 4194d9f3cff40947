// Conversions of Lua numbers, and of the floats that scripts set, to 32-bit
// integers. Lua's own lua_tointeger and plain casts are never used: their
// result depends on the platform's build, and beyond the 32-bit range a cast
// is undefined.
#pragma once

#include <cmath>
#include <cstdint>

namespace script {

// Round to nearest, ties to even; NaN, infinities and values outside the
// 32-bit range give INT32_MIN.
inline int32_t NumberToInt(double v) {
  if (!std::isfinite(v)) return INT32_MIN;
  const double r = std::nearbyint(v);  // default rounding mode: nearest, ties to even
  if (r < -2147483648.0 || r > 2147483647.0) return INT32_MIN;
  return static_cast<int32_t>(r);
}

// Truncate toward zero (enumerations, and every conversion of a float that a
// script set); the same out-of-range result.
inline int32_t TruncateToInt(double v) {
  if (!std::isfinite(v)) return INT32_MIN;
  const double r = std::trunc(v);
  if (r < -2147483648.0 || r > 2147483647.0) return INT32_MIN;
  return static_cast<int32_t>(r);
}

}  // namespace script
