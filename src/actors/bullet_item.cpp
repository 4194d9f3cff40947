// A dropped item's frame: the pop-out, the homing on the player and the fall.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "actors/actor_classes.h"
#include "actors/player.h"
#include "core/game.h"

namespace {

// Frames of the pop-out: short for the items a spawner marks with flag 3 or
// more.
constexpr int32_t kPopOutFrames = 30;
constexpr int32_t kShortPopOutFrames = 4;
constexpr int32_t kShortPopOutFlag = 3;

constexpr float kFirstHomingSpeed = 3.0f;
constexpr float kHomingSpeedStep = 0.09375f;
constexpr float kMaxHomingSpeed = 4.5f;

constexpr float kFallAngle = 180.0f;
constexpr float kFallSpeedStep = 0.03f;
constexpr float kMaxFallSpeed = 3.0f;

}  // namespace

void BulletItem::Reset() {
  Bullet::Reset();
  popSpeed = 0.0f;
  itemPhase = kPhasePopOut;
  tr = true;
  homingSpeed = kFirstHomingSpeed;
}

void BulletItem::Update() {
  if (updatedThisFrame) return;
  const int32_t n = flag >= kShortPopOutFlag ? kShortPopOutFrames : kPopOutFrames;
  if (frame < 2 && speed > popSpeed) popSpeed = speed;
  switch (itemPhase) {
    case kPhasePopOut:
      speed -= popSpeed / static_cast<float>(n);
      // At or past the end: a script may have moved the frame on.
      if (frame >= n) {
        angle = 0.0f;
        speed = 0.0f;
        itemPhase = kPhaseHoming;
        tr = false;
      }
      break;
    case kPhaseHoming: {
      // With no player to home on, the item gives up and falls as it does
      // when the player is hit.
      const Player* player = Game::Instance().player.get();
      if (player == nullptr || player->IsDying()) {
        itemPhase = kPhaseFalling;
        angle = kFallAngle;
        speed = 0.0f;
        break;
      }
      const float ex = player->x - x;
      const float ey = player->y - y;
      const float d = std::sqrt(ex * ex + ey * ey);
      // Within one step the item lands on the player: no overshoot, and no
      // division by a zero distance.
      if (homingSpeed > d) {
        x = player->x;
        y = player->y;
      } else {
        x += ex * homingSpeed / d;
        y += ey * homingSpeed / d;
      }
      homingSpeed = std::min(homingSpeed + kHomingSpeedStep, kMaxHomingSpeed);
      break;
    }
    case kPhaseFalling:
      angle = kFallAngle;
      speed = std::min(speed + kFallSpeedStep, kMaxFallSpeed);
      break;
    default: break;
  }
  Bullet::Update();
}
