#include "core/game.h"

// Minimal for now: the defaults stay in force until the settings file code
// reads "config.dat".
void Game::LoadConfig() {}
