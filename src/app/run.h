// The whole life of the program: start-up, the objects of a session, the
// frame loop and shut-down. SIGINT and SIGTERM lead to the shut-down from any
// point (platform/signals.h), which then ends with the line "shut down on
// signal N" on standard output.
#pragma once

#include <optional>

#include "app/stage_start_hook.h"

class Game;

namespace app {

// With `start`, the run of the QV_START_STAGE hook takes the title's place.
void Run(Game& game, const std::optional<StageStart>& start = std::nullopt);

}  // namespace app
