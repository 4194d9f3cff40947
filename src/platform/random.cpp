/*
 * One global generator state and its draw count, shared by every caller.
 */
#include "platform/random.h"

namespace platform {
namespace {
uint32_t g_state = 1;
uint64_t g_draws = 0;
}  // namespace

void SeedRandom(uint32_t seed) {
  g_state = seed;
  g_draws = 0;
}

int32_t Random() {
  // From seed 1 the state becomes 2745024 and the draw is 2745024 >> 16 = 41; the multiply wraps
  // mod 2^32.
  g_state = g_state * 214013u + 2531011u;
  ++g_draws;
  return static_cast<int32_t>((g_state >> 16) & 0x7FFF);
}

uint64_t RandomDrawCount() { return g_draws; }
uint32_t RandomState() { return g_state; }

}  // namespace platform
