// The game started in the test's own process on the real engine module and
// pack of `binDir` (which becomes the working directory): window scale 2,
// the generator seeded, the script host with the program's API, the engine
// start-up, empty actor lists, the text drawer and an empty scene stack.
// False when the start-up failed.
#pragma once

#include <cstdint>
#include <string>

class Game;

bool StartGameInProcess(Game& game, const std::string& binDir, uint32_t seed = 0);
