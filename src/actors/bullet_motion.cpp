// The per-frame step of an actor: script, motion, end rules, children; the
// linear changes, aiming and animation counters.
//
// Degrees become radians with the constant 3.1416 in single precision; sine
// and cosine results and every stored value are single precision, so the
// same inputs give the same bits on every run.
#include <cmath>

#include "actors/bullet.h"
#include "core/game.h"
#include "core/math.h"
#include "core/wrap.h"

namespace {

float Sin(float rad) { return static_cast<float>(std::sin(static_cast<double>(rad))); }
float Cos(float rad) { return static_cast<float>(std::cos(static_cast<double>(rad))); }

// One frame of a linear change: `value` moves from `from` to `to` over
// `duration` frames; the frame after the last ends the change. The counter
// never passes the duration, whatever duration a script gave.
void StepLinearChange(LinearChange& c, float& value) {
  if (c.duration <= 0) return;
  if (c.counter >= c.duration) {
    c.duration = 0;
    c.counter = 0;
  } else {
    ++c.counter;
    value =
        c.from + (c.to - c.from) * static_cast<float>(c.counter) / static_cast<float>(c.duration);
  }
}

}  // namespace

void Bullet::Update() {
  if (updatedThisFrame) return;
  updatedThisFrame = true;
  StepScript();
  if (!isdead) {
    if ((animType & 0x205) == 0x205) {
      filter = true;
      drawAngle = angle;
    }
    Move();
    if ((type & kTypeEffect) != 0 && !animInfo.loop &&
        animFrame >= WrapMul(animInfo.interval, animInfo.frames)) {
      Dead();
    } else {
      if ((type & kTypeItem) != 0) {
        priority = kPriorityItem;
      } else if (type == BULLET_EFFECT_BOMBGAUGE || type == BULLET_EFFECT_LIFE) {
        priority = kPriorityOverlay;
      }
      if (IsOutOfScreen() && !noosdead) {
        explode = false;
        hit = false;
        Dead();
      }
    }
  }
  UpdateChildren();
}

void Bullet::UpdateChildren() {
  // Index walk: a child's update may append further children.
  for (size_t i = 0; i < children.size(); ++i) {
    Bullet* c = children[i];
    if (c != nullptr && !c->isdead) c->Update();
  }
}

void Bullet::Move() {
  StepSpeedChange();
  StepAngleChange();
  if (syncParentPos == SYNC_XY) {
    if (parent != nullptr) {
      x = parent->x + relx;
      y = parent->y + rely;
    }
    return;
  }
  if (syncParentPos == SYNC_RT) {
    if (parent != nullptr) {
      const float a = ToRadians(angle);
      x = parent->x + Sin(a) * relr;
      y = parent->y - Cos(a) * relr;
    }
    return;
  }
  const float v = speed;
  if (typeSetting.land) {
    const Game& game = Game::Instance();
    const float s = game.scrollSpeed;
    const float b = game.scrollAngle * kPi / 180.0f;
    x = x - Sin(b) * s;
    y = y + Cos(b) * s;
  }
  const float a = ToRadians(angle);
  x = x + Sin(a) * v;
  y = y - Cos(a) * v;
  speed = speed + accel;
}

void Bullet::StepSpeedChange() { StepLinearChange(speedChange, speed); }

void Bullet::StepAngleChange() { StepLinearChange(angleChange, angle); }

bool Bullet::IsOutOfScreen() const {
  return x < FIELD_X_MIN || y < FIELD_Y_MIN || x > FIELD_X_MAX || y > FIELD_Y_MAX;
}

float Bullet::GetAimAngle(float tx, float ty) const {
  const float u = x - tx;
  const float w = ty - y;
  if (std::fabs(u) < 0.1f && std::fabs(y - ty) < 0.1f) return 0.0f;
  return static_cast<float>(std::atan2(static_cast<double>(u), static_cast<double>(w)) * 180.0 /
                            static_cast<double>(kPi));
}

void Bullet::SetAnimation(AnimationType a) {
  animFrame = 0;
  animStep = 1;
  animType = a;
  animInfo = AnimationSetting::Instance().Get(a);
}
