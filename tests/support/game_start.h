// The game started in the test's own process on the real engine module and
// pack of `binDir` (which becomes the working directory), from a fresh
// process's state (ResetProcessState): window scale 2, the generator seeded,
// the script host with the program's API, the engine start-up, empty actor
// lists, the text drawer and an empty scene stack. False when the start-up
// failed.
#pragma once

#include <cstdint>
#include <string>

class Game;

bool StartGameInProcess(Game& game, const std::string& binDir, uint32_t seed = 0);

// Puts back what the program keeps for the whole process as a fresh process
// finds it, so that a start in process plays as the program started anew
// would, whatever ran before it in the test program: Game's values (its
// engine and session objects must be gone already, as the shut-down leaves
// them) and the texture, sound and actor-type registries the pack's chunks
// fill. StartGameInProcess does this first.
void ResetProcessState(Game& game);
