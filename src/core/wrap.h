// 32-bit integer arithmetic that wraps as two's complement. Scripts can store
// any 32-bit value in an actor's or the player's integer fields and in the
// game's counters; the program advances and combines those values with these
// helpers, so every stored value gives a defined result, and values that stay
// in range give the plain arithmetic's.
#pragma once

#include <cstdint>

constexpr int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

constexpr int32_t WrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

constexpr int32_t WrapMul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// Division truncating toward zero; INT32_MIN / -1 wraps to INT32_MIN. The
// divisor must not be 0.
constexpr int32_t WrapDiv(int32_t a, int32_t b) {
  if (b == -1) return WrapSub(0, a);
  return a / b;
}
