#include "actors/actor_classes.h"

namespace {

// The colour keys in the order of their cells in the explosion texture; any
// other key takes the first cell, red.
constexpr AnimationType kLaserColorKeys[] = {646, 710, 774, 838, 582};

}  // namespace

void BulletLaser::SetLaserColor(AnimationType key) {
  int32_t cell = 0;
  for (int32_t k = 0; k < 5; ++k) {
    if (kLaserColorKeys[k] == key) cell = k;
  }
  UseColorCell(cell);
  animType = key;
}

void BulletLaser::UseColorCell(int32_t cell) {
  const float fi = static_cast<float>(cell);
  glowRect = {23.0f + 20.0f * fi, 6.0f, 20.0f, 20.0f};
  bodyRect = {124.0f + 19.0f * fi, 27.0f, 19.0f, 18.0f};
  headRect = {124.0f + 19.0f * fi, 27.0f, 19.0f, 12.0f};
}
