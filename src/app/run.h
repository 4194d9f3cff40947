// The whole life of the program: start-up, the objects of a session, the
// frame loop and shut-down. SIGINT and SIGTERM lead to the shut-down from any
// point (platform/signals.h), which then ends with the line "shut down on
// signal N" on standard output.
#pragma once

#include <optional>
#include <string>

#include "app/stage_start_hook.h"

class Game;

namespace app {

// The program's run in `home` (a directory path ending in '/'), which it
// makes the current directory and prints first: the pack is read and the
// records are kept there. The program runs in its executable's directory.
// With `start`, the run of the QV_START_STAGE hook takes the title's place.
void Run(Game& game, const std::string& home,
         const std::optional<StageStart>& start = std::nullopt);

}  // namespace app
