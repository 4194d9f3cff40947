// The choice of the player's actor class at the start of a run.
#pragma once

#include <cstdint>

class Game;

// Runs the old player's death and lets it go (let_go.h), makes a PlayerOA
// (flag 0) or a PlayerOB, resets it and sets the script global `player` to
// it. The old player may outlive this only as a Lua value that reaches
// nothing: no listed actor keeps it as parent, child or hitter, its roofs are
// gone and no new link to it can be made.
void SelectPlayer(Game& game, int32_t flag);
