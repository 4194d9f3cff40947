// A hash of the play state at the end of a stage frame, for checking that
// two runs (or a run and its replay) go the same way frame by frame.
#pragma once

#include <cstdint>

class Game;
class SceneActorsTest1;

// FNV-1a 64 over: the generator's state and draw count; the game's scroll,
// ratio, boost, point, rank, shake and background colour; the player's
// position, state and counters; every actor of every list in order (type,
// animation, position, angle, speed, frame, flag, death); the scene's frame,
// event delay, queue positions, skip and clear fields. Floats by their bit
// patterns.
uint64_t StageStateHash(const Game& game, const SceneActorsTest1& scene);
