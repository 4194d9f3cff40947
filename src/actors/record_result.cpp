// Game::RecordResult reads the run from the player, whose class lives on this
// floor; the recording itself is core's.
#include "actors/player.h"
#include "core/game.h"
#include "platform/local_time.h"

void Game::RecordResult() {
  if (player == nullptr) return;
  RunResult run;
  run.score = player->score;
  run.resultState = player->resultstate;
  run.secret = player->secret;
  run.playerType = player->playerVariant;
  RecordResult(run, platform::GetLocalTime());
}
