// The whole life of the program: start-up, the objects of a session, the
// frame loop and shut-down. SIGINT and SIGTERM lead to the shut-down from any
// point (platform/signals.h), which then ends with the line "shut down on
// signal N" on standard output.
#pragma once

class Game;

namespace app {

void Run(Game& game);

}  // namespace app
