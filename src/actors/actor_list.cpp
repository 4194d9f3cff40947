#include "actors/actor_list.h"

#include <cstdio>

#include "actors/actor_pool.h"
#include "core/game.h"

std::shared_ptr<Bullet> FrontActor(const ActorList& list) {
  if (list.empty()) return {};
  return list.front();
}

void ClearActorList(ActorList& list) {
  // A cleared actor's reset runs its script to its end, and the script may
  // append new actors to this list, which are cleared in turn. Past the
  // bound, the scripts of appended actors go back to their pool unresumed,
  // so that a script that spawns each time it is stopped cannot keep the
  // clear going; after a stop request no script is resumed at all.
  size_t resumable = list.size() + kMaxAppendedDuringClear;
  size_t unresumed = 0;
  while (!list.empty()) {
    std::shared_ptr<Bullet> a = std::move(list.front());
    list.pop_front();
    if (!a) continue;
    a->isdead = true;
    if (resumable > 0) {
      --resumable;
    } else {
      a->DropScript();
      ++unresumed;
    }
    a->Reset();
    ReleaseActorToPool(std::move(a));
  }
  if (unresumed > 0) {
    std::printf(
        "ERROR: the scripts of the actors being cleared appended %zu more; the last %zu were "
        "cleared without running their scripts\n\n",
        kMaxAppendedDuringClear + unresumed, unresumed);
    std::fflush(stdout);
  }
}

ActorList* GetActorList(int32_t kind) {
  Game& g = Game::Instance();
  switch (kind) {
    case LIST_ENEMY: return g.enemyList;
    case LIST_BULLET: return g.enemyBulletList;
    case LIST_EFFECT: return g.effectList;
    case LIST_ITEM: return g.itemList;
    case LIST_SHOT: return g.shotList;
    case LIST_BOMB: return g.bombList;
    default: return nullptr;
  }
}

void ClearActors(Game& game) {
  game.scorePopups.clear();
  game.roofs.clear();
  for (ActorList* list : {game.enemyBulletList, game.enemyList, game.itemList, game.effectList,
                          game.shotList, game.bombList, game.optionList}) {
    if (list != nullptr) ClearActorList(*list);
  }
}
