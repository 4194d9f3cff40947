#include "core/game.h"

// Minimal for now: the tables stay empty until the ranking file code reads
// "hiscore.dat".
void Game::LoadHiscore() {}
