// The choice of the player's actor class at the start of a run.
#pragma once

#include <cstdint>

class Game;

// Runs the old player's death, makes a PlayerOA (flag 0) or a PlayerOB,
// resets it and sets the script global `player` to it. The old player may
// outlive this only as a Lua value: no listed actor keeps it as parent,
// child or hitter, and its roofs are gone.
void SelectPlayer(Game& game, int32_t flag);
