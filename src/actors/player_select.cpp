#include "actors/player_select.h"

#include <lua.hpp>

#include "actors/let_go.h"
#include "actors/player.h"
#include "core/game.h"
#include "script/bind/call.h"
#include "script/bind/convert.h"
#include "script/script.h"

void SelectPlayer(Game& game, int32_t flag) {
  if (game.player != nullptr) {
    game.player->Dead();
    LetGo(game, *game.player);
  }
  game.player.reset();
  if (flag != 0) {
    game.player = std::make_shared<PlayerOB>();
  } else {
    game.player = std::make_shared<PlayerOA>();
  }
  game.player->Reset();
  lua_State* L = script::Script::Instance().state();
  try {
    // The handle is pushed protected: making it allocates.
    script::bind::ProtectedWork(L, 0, 1, [&game](lua_State* S) {
      script::bind::Conv<std::shared_ptr<Player>>::Push(S, game.player);
    });
    script::bind::SetGlobal(L, "player");
  } catch (const script::Error&) {
    // Reported by the script host; the game goes on with the new player.
  }
}
