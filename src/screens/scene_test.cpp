/*
 * Draws the scaling grid with rows and columns both run from last to first, so the largest copies,
 * at the bottom right, are issued first and the smaller ones after them at the same priority.
 */
#include "screens/scene_test.h"

#include <cstdint>

#include "core/draw_layers.h"
#include "core/game.h"

namespace {

constexpr int32_t kPlayerTexture = 9;
constexpr int32_t kSpriteW = 44, kSpriteH = 55;
constexpr int32_t kSteps = 5;

}  // namespace

void SceneTest::Render() {
  Selene::ITexture* texture = Game::Instance().textures[kPlayerTexture];
  const Selene::RectF src{0.0f, 0.0f, static_cast<float>(kSpriteW), static_cast<float>(kSpriteH)};
  for (int32_t r = kSteps - 1; r >= 0; --r) {
    for (int32_t c = kSteps - 1; c >= 0; --c) {
      // Sizes are integer fifths: column 0 is 8 wide and column 4 is 44; row 0 is 11 high and row
      // 4 is 55. Column 2 (width 26) is centred at 88, giving x 75.
      const int32_t w = (c + 1) * kSpriteW / kSteps;
      const int32_t h = (r + 1) * kSpriteH / kSteps;
      const Selene::RectF dst{static_cast<float>(kSpriteW * c - w / 2),
                              static_cast<float>(kSpriteH * r - h / 2), static_cast<float>(w),
                              static_cast<float>(h)};
      spriteRenderer->DrawSquare(dst, PRIORITY_DEFAULT, Selene::ColorF{1.0f, 1.0f, 1.0f, 1.0f}, src,
                                 texture, 0, 0, Selene::AB_BLEND);
    }
  }
}
