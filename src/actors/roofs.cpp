/*
 * Tests an actor's first hit box against each roof, each roof placed relative to its owner's
 * position, and prunes roofs whose owner has died.
 */
#include "actors/roofs.h"

#include <algorithm>

#include "actors/bullet.h"
#include "core/game.h"

bool IsInRoof(const Game& game, const Bullet* actor) {
  if (actor == nullptr || actor->animInfo.collisions.empty()) return false;
  const Selene::RectF& box = actor->animInfo.collisions.front();
  // The box's x and y offset its centre from the actor; w and h are full sizes, halved to each
  // side.
  const float ax = actor->x + box.x;
  const float ay = actor->y + box.y;
  const float aLeft = ax - box.w / 2.0f;
  const float aRight = ax + box.w / 2.0f;
  const float aTop = ay - box.h / 2.0f;
  const float aBottom = ay + box.h / 2.0f;
  for (const Roof& roof : game.roofs) {
    // Roofs of dead owners stay in the list until RemoveDeadRoofs, so they are skipped here.
    if (roof.owner->isdead) continue;
    const float rx = roof.owner->x + roof.x;
    const float ry = roof.owner->y + roof.y;
    if (aLeft < rx + roof.w / 2.0f && aRight > rx - roof.w / 2.0f && aTop < ry + roof.h / 2.0f &&
        aBottom > ry - roof.h / 2.0f) {
      return true;
    }
  }
  return false;
}

void RemoveDeadRoofs(Game& game) {
  game.roofs.erase(std::remove_if(game.roofs.begin(), game.roofs.end(),
                                  [](const Roof& r) { return r.owner->isdead; }),
                   game.roofs.end());
}
