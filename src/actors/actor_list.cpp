#include "actors/actor_list.h"

#include "actors/actor_pool.h"
#include "core/game.h"

std::shared_ptr<Bullet> FrontActor(const ActorList& list) {
  if (list.empty()) return {};
  return list.front();
}

void ClearActorList(ActorList& list) {
  while (!list.empty()) {
    std::shared_ptr<Bullet> a = std::move(list.front());
    list.pop_front();
    if (a) {
      a->isdead = true;
      a->Reset();
      ReleaseActorToPool(std::move(a));
    }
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
