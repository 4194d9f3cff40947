/*
 * Copies the current player's score, result state, secret count and variant into a RunResult and
 * passes it to the game with the local time.
 */
#include "actors/record_result.h"

#include "actors/player.h"
#include "core/game.h"
#include "platform/local_time.h"

void RecordPlayerResult(Game& game) {
  if (game.player == nullptr) return;
  const Player& player = *game.player;
  RunResult run;
  run.score = player.score;
  run.resultState = player.resultstate;
  run.secret = player.secret;
  run.playerType = player.playerVariant;
  game.RecordResult(run, platform::GetLocalTime());
}
