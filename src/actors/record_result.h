// A finished live run entered into the records: the player's score, result,
// secrets and type handed to Game::RecordResult with the local time.
#pragma once

class Game;

// Records the current player's finished live run at the local time; nothing
// without a player.
void RecordPlayerResult(Game& game);
