/*
 * Runs one pass of a stage frame over a single actor list (update, post-update, removal of the
 * dead, drawing, glow or a hit test), calling each actor in turn and keeping no state between
 * passes.
 */
#include "actors/actor_passes.h"

#include "actors/actor_pool.h"

void UpdateActorList(ActorList& list) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    Bullet& a = **it;
    if (!a.isdead && a.parent == nullptr) a.Update();
  }
}

void PostUpdateActorList(ActorList& list) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    Bullet& a = **it;
    if (!a.isdead) a.PostUpdate();
  }
}

void RemoveDeadActors(ActorList& list) {
  for (const auto& a : list) {
    // Counting down from the last index means a removal at i leaves every child not yet checked at
    // its index.
    for (int32_t i = a->GetChildCount() - 1; i >= 0; --i) {
      if (a->GetChild(i)->isdead) a->RemoveChild(i);
    }
  }
  for (auto it = list.begin(); it != list.end();) {
    if (!(*it)->isdead) {
      ++it;
      continue;
    }
    // The actor is moved out before the erase so it outlives its entry; erase hands back the next
    // entry, so the walk goes on.
    std::shared_ptr<Bullet> a = std::move(*it);
    it = list.erase(it);
    a->Reset();
    ReleaseActorToPool(std::move(a));
  }
}

void DrawActorList(ActorList& list) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    Bullet& a = **it;
    if (!a.isdead) a.Render();
  }
}

void DrawActorListEffect(ActorList& list) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    Bullet& a = **it;
    if (!a.isdead) a.RenderGlow();
  }
}

bool AnyActorHitsEnemy(ActorList& list) {
  bool any = false;
  for (auto it = list.begin(); it != list.end(); ++it) {
    // There is no early exit: every actor's hit routine runs, and may deal damage, even after one
    // has reported a hit.
    if ((*it)->HitEnemies()) any = true;
  }
  return any;
}

bool AnyActorHitsEnemyBullet(ActorList& list) {
  bool any = false;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if ((*it)->HitEnemyBullets()) any = true;
  }
  return any;
}
