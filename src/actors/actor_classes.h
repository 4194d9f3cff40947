// The pooled actor subclasses and the snow effect: their class tags and the
// fields the scripts and the other actors reach. Their own per-frame
// behaviour is built on these records.
#pragma once

#include <cstdint>

#include "actors/bullet.h"

class BulletShot : public Bullet {
 public:
  BulletShot() { poolKind = POOL_SHOT; }
};

class BulletLaser : public Bullet {
 public:
  BulletLaser() { poolKind = POOL_LASER; }

  void FadeOut() { fading = true; }
  // Texture rectangles and animation type of the colour of `key`.
  void SetLaserColor(AnimationType key);
  // The script-facing width: both the drawn width and the one fading starts from.
  void SetWidth(float w) {
    width = w;
    baseWidth = w;
  }

  Selene::RectF glowRect, bodyRect, headRect;
  int32_t laserMode = 0;
  float laserAngle = 0.0f;
  float width = 0.0f;
  float baseWidth = 0.0f;
  float length = 0.0f;
  bool fading = false;
  int32_t lifetime = -1;
};

class BulletItem : public Bullet {
 public:
  BulletItem() {
    poolKind = POOL_ITEM;
    tr = true;
  }
};

class BulletEffectSnow : public Bullet {
 public:
  BulletEffectSnow() { poolKind = POOL_SNOW; }

  int32_t flakeCap = 10;      // most flakes on the field
  int32_t flakesPerWave = 1;  // flakes added at a time
};

class Option : public Bullet {
 public:
  Option() { poolKind = POOL_OPTION; }
  virtual void Fire() {}

  // mode = n % 3 with the sign of n.
  void ChangeMode(int32_t n) { mode = n % 3; }

  int32_t no = 0;
  int32_t mode = 0;
};

class Bomb : public Bullet {
 public:
  Bomb() { poolKind = POOL_BOMB; }
};
