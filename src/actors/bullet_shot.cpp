// The player's ordinary shot: its frame, its hit on the enemies, its death
// and its drawing.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "actors/actor_classes.h"
#include "actors/actor_pool.h"
#include "actors/collision.h"
#include "actors/player.h"
#include "core/game.h"
#include "core/scene_list.h"
#include "core/sound_ids.h"
#include "platform/random.h"

namespace {

// The effect type spawned where a shot dies on a hit; it takes the shot's animation, position and
// angle and a speed of 0.3.
constexpr BulletType kEffectShotDead = 1052;
// Sparks are spawned only while the effect list holds fewer than this many actors; the fading shot
// effect spawned before them is not held to this cap.
constexpr size_t kSparkEffectCap = 128;
// For the second player variant, Render moves the source rectangle down by this many pixels, so
// that variant's shot art is read from the same texture.
constexpr float kTypeBSourceOffset = 48.0f;

// 600 for a new shot, 25 less each frame of age, never below 100; in 64 bits
// because a script can set any age.
int32_t DamageAtAge(int32_t age) {
  // Worked numbers: age 0 gives 600, age 4 gives 500, age 20 and older give 100; a negative age
  // gives more than 600, up to INT32_MAX.
  const int64_t d = std::max<int64_t>(600 - int64_t{25} * age, 100);
  return static_cast<int32_t>(std::min<int64_t>(d, INT32_MAX));
}

float Draw01() { return static_cast<float>(platform::Random()) / 32767.0f; }

}  // namespace

void BulletShot::Reset() {
  Bullet::Reset();
  filter = true;
}

void BulletShot::Update() {
  // The trail point is taken before Bullet::Update moves the shot, so the trail holds where the
  // shot stood before this frame's step.
  UpdateTrail();
  Bullet::Update();
  drawAngle = angle;
}

void BulletShot::PostUpdate() {
  // Clearing the per-frame marks lets the next frame's Update run again and the next collision
  // pass start from an unhit shot.
  updatedThisFrame = false;
  hit = false;
  hitters.clear();
  AdvanceCounters();
}

void BulletShot::Render() {
  const Player* player = Game::Instance().player.get();
  const bool typeB = player != nullptr && player->playerVariant == 1;
  const float sourceY = animInfo.y;
  if (typeB) animInfo.y += kTypeBSourceOffset;
  RenderTrail();
  RenderActor(Selene::AB_BLEND);
  // Restoring the offset keeps it from piling up on animInfo frame after frame.
  animInfo.y = sourceY;
}

bool BulletShot::HitEnemies() {
  Game& game = Game::Instance();
  if (game.enemyList == nullptr) return false;
  for (const std::shared_ptr<Bullet>& enemy : *game.enemyList) {
    // Only the first enemy hit counts: the shot deals damage by its age, is marked in turn, and
    // dies.
    if (!IsCollisionTarget(*enemy) || !HitTest(enemy.get())) continue;
    MarkHit(*enemy, *this);
    enemy->Damage(DamageAtAge(frame));
    MarkHit(*this, *enemy);
    Dead();
    return true;
  }
  return false;
}

void BulletShot::Dead() {
  if (hit) {
    Game& game = Game::Instance();
    const int32_t now = TopSceneFrame(game);
    // Taken in 64 bits so the difference cannot overflow; the hit sound plays only when more than
    // three frames have passed since the last one.
    if (int64_t{now} - game.lastHitSoundFrame > 3) {
      game.PlaySE(SOUND_HIT);
      game.lastHitSoundFrame = now;
    }
    ActorList& effects = *game.effectList;
    if (auto fade = SpawnBullet(effects, kEffectShotDead, animType, x, y, angle, 0.3f)) {
      fade->drawAngle = angle;
    }
    if (now % 2 == 0) {
      for (int32_t i = 0; i < 2; ++i) {
        const float ox = Draw01() * 4.0f - 2.0f;
        const float oy = Draw01() * 4.0f - 2.0f;
        const float sparkSpeed = Draw01() * 3.0f;
        const float sparkAngle = Draw01() * 360.0f;
        // The four random draws happen whether or not the cap allows the spark, so the random
        // sequence does not depend on how full the effect list is.
        if (effects.size() < kSparkEffectCap) {
          SpawnBullet(effects, BULLET_EFFECT_FLASH4, ANIM_EFFECT_FLASH4, x + ox, y + oy, sparkAngle,
                      sparkSpeed);
        }
      }
    }
  }
  Bullet::Dead();
}
