// The player's bomb: its start, its frame, its column's hits and its drawing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "actors/actor_classes.h"
#include "actors/actor_pool.h"
#include "actors/collision.h"
#include "actors/player.h"
#include "core/achievement.h"
#include "core/buttons.h"
#include "core/game.h"
#include "core/input.h"
#include "core/math.h"

namespace {

// Reset reads the bottom and middle layers from these entries. A ring uses 112 when the bomb
// follows the player and 113 otherwise.
constexpr AnimationType kAnimBottom = 110;
constexpr AnimationType kAnimMiddle = 111;
constexpr AnimationType kAnimRing = 112;
constexpr AnimationType kAnimRingTypeB = 113;
constexpr BulletType kBulletRing = 1069;
constexpr int32_t kLaserSprite = 2;
constexpr Acv kAcvBombedMore{47};

constexpr float kTypeBLayerOffset = 64.0f;  // TYPE-B's layers sit lower in the texture
constexpr float kTypeBRow = 250.0f;
constexpr float kTypeBWidthFactor = 1.4f;
constexpr float kFollowOffset = 16.0f;  // above the player
constexpr float kColumnHalfWidth = 38.0f;
constexpr int32_t kFadeInLast = 4;  // the last frame of the fade-in; no end before it
// Over frames 0..5 the scale grows linearly, so frame 2 gives 0.4.
constexpr int32_t kGrowFrames = 5;
constexpr int32_t kFadeFrames = 24;
// The shrink spans endCount 18..25: endCount 21 gives (25 - 21) / 7, about 0.57, and 25 gives 0.
constexpr int32_t kShrinkFrom = 18;
constexpr int32_t kShrinkFrames = 7;
// The period falls by one on each even frame, from 20 to 12, which it reaches after frame 14 and
// keeps.
constexpr int32_t kFirstRingPeriod = 20;
constexpr int32_t kLastRingPeriod = 12;
constexpr int32_t kBodyTiles = 10;

Selene::ITexture* Texture(int32_t slot) {
  if (slot < 0 || slot >= kTextureSlots) return nullptr;
  return Game::Instance().textures[slot];
}

// Without a player the bomb has nothing to follow or feed it: it ends.
bool Released(const Player* player) {
  // A zero bomb count, no input device, or the button neither pushed nor held all count as
  // released.
  if (player == nullptr || player->bomb == 0) return true;
  Input* in = Game::Instance().input;
  return in == nullptr || !(in->IsPush(kButtonBomb) || in->IsHold(kButtonBomb));
}

}  // namespace

void Bomb::Reset() {
  Bullet::Reset();
  Game& game = Game::Instance();
  const int32_t items = game.itemList == nullptr ? 0 : static_cast<int32_t>(game.itemList->size());
  // Each Reset raises the ratio by the item count divided by 10 in integer division: 35 listed
  // items add 3, and 9 add nothing.
  game.SetRatio(game.ratio + items / 10);
  const Player* player = game.player.get();
  if (player != nullptr) {
    x = player->x;
    y = player->y;
  }
  animFrame = 0;
  animStep = 1;
  animType = ANIM_BOMB;
  bottomLayer = AnimationSetting::Instance().Get(kAnimBottom);
  middleLayer = AnimationSetting::Instance().Get(kAnimMiddle);
  if (player != nullptr && player->playerVariant == 1) {
    bottomLayer.y += kTypeBLayerOffset;
    middleLayer.y += kTypeBLayerOffset;
  }
  bombScale = 0.0f;
  ending = false;
  endCount = 0;
  ringPeriod = kFirstRingPeriod;
}

void Bomb::Update() {
  Game& game = Game::Instance();
  const Player* player = game.player.get();
  // A release ends the bomb only after the fade-in, so it lasts at least five frames. A dying
  // player ends it at once. Only Reset clears ending.
  if (Released(player) && frame > kFadeInLast) ending = true;
  if (player != nullptr && player->IsDying()) ending = true;

  if (ending) {
    // Here c is the count before this frame's increment, so the bomb dies on its 26th ending
    // frame, when c is 25.
    const int32_t c = endCount;
    ++endCount;
    if (c > kFadeFrames) Dead();
  }

  const bool followsPlayer = type == BULLET_BOMB;
  if (followsPlayer) {
    if (player != nullptr) {
      x = player->x;
      y = player->y - kFollowOffset;
    }
  } else {
    y = kTypeBRow;
  }

  // Alpha rises from 0.35 at frame 0 to 0.85 at frame 4. In the fade-out, endCount 1 gives about
  // 0.83 and 24 gives 0.35. Outside both ranges alpha keeps its last value.
  if (frame >= 0 && frame <= kFadeInLast) {
    color.a = static_cast<float>(frame) * 0.125f + 0.35f;
  } else if (endCount >= 1 && endCount <= kFadeFrames) {
    color.a = static_cast<float>(kFadeFrames - endCount) * 0.5f / kFadeFrames + 0.35f;
  }

  bombScale = 1.0f;
  if (frame >= 0 && frame <= kGrowFrames) {
    bombScale = static_cast<float>(frame) / kGrowFrames;
  }
  // When the grow and the shrink both apply, the shrink wins.
  if (endCount >= kShrinkFrom && endCount <= kShrinkFrom + kShrinkFrames) {
    bombScale = static_cast<float>(kShrinkFrom + kShrinkFrames - endCount) / kShrinkFrames;
  }
  if (!followsPlayer) bombScale *= kTypeBWidthFactor;

  // Rings spawn only before the end, on frames divisible by the current period. Each becomes a
  // child and takes the bomb's scale of that frame.
  if (!ending && frame % ringPeriod == 0 && game.effectList != nullptr) {
    const AnimationType anim = followsPlayer ? kAnimRing : kAnimRingTypeB;
    if (auto ring = SpawnBullet(*game.effectList, kBulletRing, anim, x, y, 0.0f, 0.0f)) {
      SetChild(ring.get());
      ring->scale = bombScale;
    }
  }
  if (frame % 2 == 0) --ringPeriod;
  ringPeriod = std::max(ringPeriod, kLastRingPeriod);

  UpdateChildren();
  // This runs only when a bomb's update reaches frame 35.
  if (frame == 35) UnlockAcv(kAcvBombedMore);
}

void Bomb::PostUpdate() { AdvanceCounters(); }

namespace {

// Strictly above the bomb and within 38 * bombScale pixels to each side.
bool InColumn(const Bomb& bomb, const Bullet& target) {
  // At bombScale 0.5 the column reaches 19 pixels to each side; TYPE-B at full size reaches 53.2.
  const float half = kColumnHalfWidth * bomb.bombScale;
  return target.y < bomb.y && bomb.x - half <= target.x && target.x <= bomb.x + half;
}

bool HitList(Bomb& bomb, ActorList* list, bool lasersPass) {
  if (list == nullptr) return false;
  bool any = false;
  // Appends made by a dying target's script land behind the walk and are
  // tested too; nothing is removed during the pass.
  for (const std::shared_ptr<Bullet>& a : *list) {
    // In the bullet pass, only sprite-mode lasers can be hit.
    if (!IsCollisionTarget(*a)) continue;
    if (lasersPass && a->poolKind == POOL_LASER &&
        static_cast<const BulletLaser&>(*a).laserMode != kLaserSprite) {
      continue;
    }
    if (!InColumn(bomb, *a)) continue;
    MarkHit(*a, bomb);
    // The damage dealt is the bomb type's life value.
    a->Damage(bomb.typeSetting.life);
    any = true;
  }
  return any;
}

}  // namespace

bool Bomb::HitEnemies() { return HitList(*this, Game::Instance().enemyList, false); }

bool Bomb::HitEnemyBullets() { return HitList(*this, Game::Instance().enemyBulletList, true); }

void Bomb::Render() {
  if (spriteRenderer == nullptr || !spriteRenderer->IsDrawing()) return;
  // Each layer is drawn additively 0 to 3 times, so brightness cycles every four frames and a
  // frame divisible by 4 draws nothing.
  const int32_t passes = frame % 4;
  const float radians = ToRadians(drawAngle);
  const int32_t filterFlag = filter ? 1 : 0;
  auto draw = [&](const Selene::RectF& dst, const AnimationInfo& layer) {
    const Selene::RectF src = layer.GetFrameRect(animFrame);
    Selene::ITexture* texture = Texture(layer.texture);
    for (int32_t i = 0; i < passes; ++i) {
      spriteRenderer->DrawSquareRotate(dst, priority, color, src, texture, filterFlag, 1,
                                       Selene::AB_ADD, radians, {0.0f, 0.0f});
    }
  };

  // The truncations keep whole-number sizes: a 64-wide bottom at scale 1 and bombScale 0.4 is 25
  // wide. The height ignores bombScale.
  const float w1 = std::trunc(std::trunc(std::trunc(bottomLayer.w) * scale) * bombScale);
  const float h1 = std::trunc(std::trunc(bottomLayer.h) * scale);
  const float footTop = std::round(y - h1 / 2.0f);
  draw({std::round(x - w1 / 2.0f), footTop, w1, h1}, bottomLayer);

  const float middleH = std::trunc(middleLayer.h);
  // trunc(h / 2) halves the whole number h as integer division does.
  float top = footTop - h1 - std::trunc(middleH / 2.0f);
  float w = std::trunc(std::trunc(middleLayer.w) * bombScale);
  float h = middleH;
  // Scale multiplies w and h again on every tile, so at scale 0.9 a 32-high tile gives 28, 25, 22
  // and so on, each stacked above the last.
  for (int32_t i = 0; i < kBodyTiles; ++i) {
    w = std::trunc(w * scale);
    h = std::trunc(h * scale);
    top = std::round(top);
    draw({std::round(x - w / 2.0f), top, w, h}, middleLayer);
    top -= h;
  }
}
