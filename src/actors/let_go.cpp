#include "actors/let_go.h"

#include <algorithm>
#include <memory>

#include "actors/bullet.h"
#include "actors/player.h"
#include "core/game.h"

void DropLinks(Bullet& holder, const Bullet& gone) {
  if (holder.parent == &gone) holder.SetParent(nullptr);
  std::erase(holder.children, &gone);
  std::erase(holder.hitters, &gone);
}

void LetGo(Game& game, Bullet& gone) {
  gone.lifespan.End();
  std::erase_if(game.roofs, [&](const Roof& r) { return r.owner == &gone; });
  for (ActorList* list : {game.enemyBulletList, game.enemyList, game.itemList, game.effectList,
                          game.shotList, game.bombList, game.optionList}) {
    if (list == nullptr) continue;
    for (const std::shared_ptr<Bullet>& a : *list) {
      if (a != nullptr) DropLinks(*a, gone);
    }
  }
  if (game.player != nullptr && game.player.get() != &gone) DropLinks(*game.player, gone);
}
