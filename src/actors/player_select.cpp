#include "actors/player_select.h"

#include <lua.hpp>

#include <algorithm>

#include "actors/actor_list.h"
#include "actors/player.h"
#include "core/game.h"
#include "script/bind/call.h"
#include "script/bind/convert.h"
#include "script/script.h"

namespace {

// Drops every link to `gone` kept by the listed actors and the roofs, so that
// none outlives it.
void ForgetActor(Game& game, const Bullet* gone) {
  std::erase_if(game.roofs, [&](const Roof& r) { return r.owner == gone; });
  for (ActorList* list : {game.enemyBulletList, game.enemyList, game.itemList, game.effectList,
                          game.shotList, game.bombList, game.optionList}) {
    if (list == nullptr) continue;
    for (const std::shared_ptr<Bullet>& a : *list) {
      if (a == nullptr) continue;
      if (a->parent == gone) a->SetParent(nullptr);
      std::erase(a->children, gone);
      std::erase(a->hitters, gone);
    }
  }
}

}  // namespace

void SelectPlayer(Game& game, int32_t flag) {
  if (game.player != nullptr) {
    game.player->Dead();
    ForgetActor(game, game.player.get());
  }
  game.player.reset();
  if (flag != 0) {
    game.player = std::make_shared<PlayerOB>();
  } else {
    game.player = std::make_shared<PlayerOA>();
  }
  game.player->Reset();
  lua_State* L = script::Script::Instance().state();
  script::bind::Conv<std::shared_ptr<Player>>::Push(L, game.player);
  try {
    script::bind::SetGlobal(L, "player");
  } catch (const script::Error&) {
    // Reported by the script host; the game goes on with the new player.
  }
}
