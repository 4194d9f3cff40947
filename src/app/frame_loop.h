// The frame loop over the scene stack.
#pragma once

#include <cstdint>

class Game;

namespace app {

// Runs frames until the engine asks to quit, the scene stack is empty or a
// stop is requested.
void RunFrameLoop(Game& game);

// Counts a crowded frame while WAIT is on; true for every third one, which
// then does no work. `crowded` is the loop's running count.
bool SkipCrowdedFrame(const Game& game, int32_t& crowded);

}  // namespace app
