// The whole life of the program: start-up, the objects of a session, the
// frame loop and shut-down.
#pragma once

class Game;

namespace app {

void Run(Game& game);

}  // namespace app
