// The end-of-frame step of every actor (hit sparks and point-blank items for
// enemies) and its death: the death script, the explosion and what the death
// pays. Above the record itself: these spawn, score and read the player.
#include <algorithm>

#include "actors/actor_call.h"
#include "actors/actor_pool.h"
#include "actors/bullet.h"
#include "actors/player.h"
#include "actors/scoring.h"
#include "core/game.h"
#include "core/math.h"
#include "platform/random.h"

// Sparks and point-blank pay read this frame's hitters, box marks and laser crossing points, so
// they must run before the three lists are cleared; the counters advance last.
void Bullet::PostUpdate() {
  updatedThisFrame = false;
  if ((type & kTypeEnemy) != 0) SpawnHitSparks();
  if (hit && (type & kTypeEnemy) != 0) PayPointBlank();
  hit = false;
  if (flashCount > 0) --flashCount;
  hitBoxIndices.clear();
  laserHitPoints.clear();
  hitters.clear();
  AdvanceCounters();
}

void Bullet::SpawnHitSparks() {
  Game& game = Game::Instance();
  // At 128 or more live effects no sparks are made at all.
  if (game.effectList->size() >= 128) return;
  // Every fourth frame, if any hitter comes from the bomb pool, one flash is spawned within
  // -16..15 pixels of the actor. It faces 0 or 180 degrees, and its speed is 1.0 plus 1.5 times
  // Random()/32767.
  if (frame % 4 == 0) {
    const auto bomb = std::find_if(hitters.begin(), hitters.end(),
                                   [](const Bullet* h) { return h->poolKind == POOL_BOMB; });
    if (bomb != hitters.end()) {
      const float sx = x + static_cast<float>(platform::Random() % 32 - 16);
      const float sy = y + static_cast<float>(platform::Random() % 32 - 16);
      const float sa = static_cast<float>((platform::Random() % 2) * 180);
      const float sv = static_cast<float>(platform::Random()) / 32767.0f * 1.5f + 1.0f;
      auto spark =
          SpawnBullet(*game.effectList, BULLET_EFFECT_FLASHS, ANIM_EFFECT_FLASHS, sx, sy, sa, sv);
      // The tint applies only when that first bomb hitter is of type BULLET_BOMB.
      if (spark && (*bomb)->type == BULLET_BOMB) spark->color = {0.75f, 1.0f, 0.55f, 1.0f};
    }
  }
  // Every eighth frame, one small flash is spawned per laser crossing point, within -2..1.9 pixels
  // of it.
  if (frame % 8 == 0) {
    for (const LaserHitPoint& p : laserHitPoints) {
      const float sx = p.x + static_cast<float>(platform::Random() % 40 - 20) / 10.0f;
      const float sy = p.y + static_cast<float>(platform::Random() % 40 - 20) / 10.0f;
      const float sa = static_cast<float>(platform::Random() % 360);
      const float sv = static_cast<float>(platform::Random() % 10) / 10.0f;
      SpawnBullet(*game.effectList, BULLET_EFFECT_FLASH4, ANIM_EFFECT_FLASH4, sx, sy, sa, sv);
    }
  }
}

void Bullet::PayPointBlank() {
  Game& game = Game::Instance();
  Player* player = game.player.get();
  if (player == nullptr) return;
  // Only lasers with a parent count; the parent is the option, and its distance to each marked box
  // centre sets the points.
  for (const Bullet* h : hitters) {
    if (h->type != BULLET_SHOT_LASER || h->parent == nullptr) continue;
    const Bullet* option = h->parent;
    for (const int32_t k : hitBoxIndices) {
      if (k < 0 || static_cast<size_t>(k) >= animInfo.collisions.size()) continue;
      const Selene::RectF& box = animInfo.collisions[static_cast<size_t>(k)];
      const float cx = x + box.x;
      const float cy = y + box.y;
      const float d = Distance(cx, cy, option->x, option->y);
      // Example: a 20x30 box gives r 10. With s 1, d under 19 pays 16, under 28 pays 9, and under
      // 37 pays 4. With optionMode 2 the bands are 28, 46 and 64, paying 8, 4 and 2.
      const float r = std::min(box.w, box.h) * 0.5f;
      const int32_t s = player->optionMode == 2 ? 2 : 1;
      const float fs = static_cast<float>(s);
      int32_t points = 0;
      if (d < r + 9.0f * fs) {
        points = 16 / s;
      } else if (d < r + 18.0f * fs) {
        points = 9 / s;
      } else if (d < r + 27.0f * fs) {
        points = 4 / s;
      }
      int32_t n = player->pointBlankCount + points;
      // The counter resets to 0 and the excess is dropped. Example: 64 + 9 = 73 spawns one point
      // item, and the counter becomes 0.
      if (n >= 70) {
        const float a = static_cast<float>(platform::Random()) / 32767.0f * 360.0f;
        platform::Random();
        const float ox = static_cast<float>(platform::Random()) / 32767.0f * 16.0f - 8.0f;
        const float oy = static_cast<float>(platform::Random()) / 32767.0f * 13.0f - 6.5f;
        const bool bombActive = !game.bombList->empty();
        const AnimationType anim = bombActive ? ANIM_ITEM_POINT_S2 : ANIM_ITEM_POINT_S;
        auto item = SpawnItem(*game.itemList, BULLET_ITEM_POINT_S, anim, cx + ox, cy + oy, a, 1.7f);
        if (item) {
          if (bombActive) {
            item->flag = 1;
          } else {
            item->flag = (type & kTypeBossMask) == kTypeBossMask ? 2 : 0;
          }
        }
        n = 0;
      }
      player->pointBlankCount = n;
    }
  }
}

void Bullet::Dead() {
  Game& game = Game::Instance();
  // Read before anything else, so AnnounceBombReady compares it with the bomb count after
  // PayForDeath.
  const int32_t bombBefore = game.player ? game.player->bomb : 0;
  isdead = true;
  if (hit && (type & kTypeEnemy) != 0) explode = true;
  // Children lose their parent before the script stops and before the dead function runs.
  for (Bullet* c : children) c->SetParent(nullptr);
  StopScript();
  // A dead function that kills its own actor again (through Damage or Dead)
  // is not run again from inside itself; a later death runs it again.
  if (funcDead && !deadFunctionRunning_) {
    deadFunctionRunning_ = true;
    CallActorFunction(funcDead, this);
    deadFunctionRunning_ = false;
  }
  // Name and tag are cleared only after the dead function, so it can still read them.
  typeSetting.name.clear();
  tag.clear();
  // The explosion is skipped when the effect list already holds 128 or more.
  if (explode && game.effectList != nullptr && game.effectList->size() < 128) Explode(x, y);
  if (hit) PayForDeath(*this);
  AnnounceBombReady(bombBefore);
}
