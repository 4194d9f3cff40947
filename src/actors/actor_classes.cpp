#include "actors/actor_classes.h"

void BulletLaser::SetLaserColor(AnimationType key) {
  static constexpr AnimationType kKeys[] = {646, 710, 774, 838, 582};
  int32_t i = 0;
  for (int32_t k = 0; k < 5; ++k) {
    if (kKeys[k] == key) i = k;
  }
  const float fi = static_cast<float>(i);
  glowRect = {23.0f + 20.0f * fi, 6.0f, 20.0f, 20.0f};
  bodyRect = {124.0f + 19.0f * fi, 27.0f, 19.0f, 18.0f};
  headRect = {124.0f + 19.0f * fi, 27.0f, 19.0f, 12.0f};
  animType = key;
}
