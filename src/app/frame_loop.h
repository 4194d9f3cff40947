// The frame loop over the scene stack.
#pragma once

#include <cstdint>

class Game;
class SceneList;

namespace app {

// Runs frames until the engine asks to quit, the scene stack is empty, a
// stop is requested or, when given, `over` answers true after a frame.
void RunFrameLoop(Game& game, bool (*over)(const SceneList& scenes) = nullptr);

// Counts a crowded frame while WAIT is on; true for every third one, which
// then does no work. `crowded` is the loop's running count.
bool SkipCrowdedFrame(const Game& game, int32_t& crowded);

}  // namespace app
