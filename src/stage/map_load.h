// Choosing and reading the map of a stage.
#pragma once

#include <cstdint>

class Game;

// For the event sets 0, 1, 2 and 6 (the stages of the first loop and EX),
// puts a new map in `game.stageMap` and reads "map1.fmf", "map2.fmf",
// "map3.fmf" or "mapEx.fmf" into it from the pack; a file that cannot be read
// is reported and leaves the new map empty. Any other id keeps the current
// map (the tutorial draws none; the second loop's stages come here as 0..2).
// Always true.
bool LoadMap(Game& game, int32_t eventSet);
