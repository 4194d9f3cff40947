// The one random generator of the game: a linear congruential generator with
// the classic C runtime constants, values 0..32767. Every play draw (scripts,
// actors, the screen shake) comes from here so that replays repeat; nothing
// calls the platform rand().
#pragma once

#include <cstdint>

namespace platform {

// Also starts the draw count again.
void SeedRandom(uint32_t seed);
int32_t Random();  // 0..32767
// Draws made since the generator was last seeded (for determinism checks).
uint64_t RandomDrawCount();
uint32_t RandomState();

}  // namespace platform
