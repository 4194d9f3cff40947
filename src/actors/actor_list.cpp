#include "actors/actor_list.h"

#include "actors/actor_pool.h"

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
