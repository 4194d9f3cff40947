#include "actors/player.h"

#include "actors/actor_pool.h"
#include "core/game.h"

namespace {

constexpr int32_t kStateInvincible = 2;
constexpr float kStartX = 128.0f;  // half the field's width
constexpr float kStartY = 180.0f;  // three quarters of its height

}  // namespace

void Player::Reset() {
  Bullet::Reset();
  optionMode = 0;
  item = 0;
  life = 2;
  bomb = 87;
  sitem = 0;
  bombFill = 0;
  score = 0;
  continued = 0;
  continueAnswered = 0;
  secret = 0;
  extendCount = 0;
  resultstate = 0;
  pointBlankCount = 0;
  x = kStartX;
  y = kStartY;
  isdead = false;
  SetAnimation(ANIM_PLAYER);
  state = kStateInvincible;
  frame = 0;
  children.clear();

  Game& game = Game::Instance();
  if (game.effectList == nullptr) return;
  std::shared_ptr<Bullet> circle =
      SpawnBullet(*game.effectList, BULLET_EFFECT_CIRCLE2, ANIM_EFFECT_CIRCLE, x, y, 0.0f, 0.0f);
  if (circle == nullptr) return;
  circle->color = Selene::ColorF{0.0f, 1.0f, 0.0f, 0.0f};
  SetChild(circle.get());
}
