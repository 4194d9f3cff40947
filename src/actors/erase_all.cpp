/*
 * Walks the game's enemy-bullet and enemy lists and kills every erasable actor in them, an
 * erasable actor being one that is alive and has an animation. Erasing bullets also feeds the
 * score ratio and its pop-ups. Erasing enemies only flags an explosion before each death.
 */
#include "actors/erase_all.h"

#include <memory>

#include "actors/actor_classes.h"
#include "actors/scoring.h"
#include "core/game.h"

namespace {

constexpr int32_t kRatioMax = 64;
constexpr int32_t kVanishFlagErased = 4;
constexpr float kStaticLaserCutLength = 0.5f;

bool Erasable(const Bullet& a) { return !a.isdead && a.animType != ANIM_NONE; }

}  // namespace

void EraseAllBullet() {
  Game& game = Game::Instance();
  ActorList* list = game.enemyBulletList;
  if (list == nullptr) return;
  // Appending (from a death script) keeps the iterator valid.
  for (auto it = list->begin(); it != list->end(); ++it) {
    const std::shared_ptr<Bullet> a = *it;
    if (!Erasable(*a)) continue;
    if (a->poolKind == POOL_LASER) {
      auto& laser = static_cast<BulletLaser&>(*a);
      if (laser.laserMode == BulletLaser::kLaserStatic) {
        laser.curLength = kStaticLaserCutLength;
        continue;
      }
    }
    SpawnVanishEffect(*a, kVanishFlagErased);
    // The ratio rises with a ceiling: 62 becomes 63, and 63 or anything above becomes 64. A ratio
    // that a script set above 64 is therefore pulled back to 64 by the next erased bullet.
    game.ratio = game.ratio >= kRatioMax - 1 ? kRatioMax : game.ratio + 1;
    if (game.ratio > 1) {
      game.scorePopups.push_back(ScorePopupRequest{game.ratio, a->x, a->y, a->angle,
                                                   a->speed / 5.0f, BULLET_EFFECT_RATIOTEXT});
    }
    a->Dead();
  }
}

void EraseAllEnemy() {
  ActorList* list = Game::Instance().enemyList;
  if (list == nullptr) return;
  for (auto it = list->begin(); it != list->end(); ++it) {
    const std::shared_ptr<Bullet> a = *it;
    // A boss must have every bit of kTypeBossMask set in its type; an enemy with only some of
    // those bits set is still erased.
    if (!Erasable(*a) || (a->type & kTypeBossMask) == kTypeBossMask) continue;
    a->explode = true;
    a->Dead();
  }
}
