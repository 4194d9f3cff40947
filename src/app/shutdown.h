// The program's shut-down.
#pragma once

class Game;

namespace app {

// Saves the achievements, then releases everything that exists, in order;
// safe on a partly built game.
void Finalize(Game& game);

}  // namespace app
