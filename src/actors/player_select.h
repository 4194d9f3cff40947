// The choice of the player's actor class at the start of a run.
#pragma once

#include <cstdint>

class Game;

// Runs the old player's death, makes a PlayerOA (flag 0) or a PlayerOB,
// resets it and sets the script global `player` to it.
void SelectPlayer(Game& game, int32_t flag);
