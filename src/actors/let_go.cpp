#include "actors/let_go.h"

#include <algorithm>
#include <memory>

#include "actors/actor_pool.h"
#include "actors/bullet.h"
#include "actors/player.h"
#include "core/game.h"

namespace {

// Drops the links `holder` keeps to `gone`: as parent, child and hitter.
void DropLinks(Bullet& holder, const Bullet& gone) {
  if (holder.parent == &gone) holder.SetParent(nullptr);
  std::erase(holder.children, &gone);
  std::erase(holder.hitters, &gone);
}

}  // namespace

void LetGo(Game& game, Bullet& gone) {
  gone.lifespan.End();
  std::erase_if(game.roofs, [&](const Roof& r) { return r.owner == &gone; });
  // Its own links: a script that still holds it reaches nothing through it.
  gone.parent = nullptr;
  gone.children.clear();
  gone.hitters.clear();
  // The links to it: from every pooled actor, listed or resting in its pool
  // (where a script may have linked it through a handle it kept), from every
  // listed actor (the snow is made outside the pools), and from the player.
  ActorPools::Instance().ForEachActor([&](Bullet& a) { DropLinks(a, gone); });
  for (ActorList* list : {game.enemyBulletList, game.enemyList, game.itemList, game.effectList,
                          game.shotList, game.bombList, game.optionList}) {
    if (list == nullptr) continue;
    for (const std::shared_ptr<Bullet>& a : *list) {
      if (a != nullptr) DropLinks(*a, gone);
    }
  }
  if (game.player != nullptr && game.player.get() != &gone) DropLinks(*game.player, gone);
}
