/*
 * Picks the atlas cell for an achievement icon and draws it through Game's sprite renderer,
 * reading the unlock state from Game's achievement table.
 */
#include "screens/achievement_icon.h"

#include "core/achievement.h"
#include "core/draw_layers.h"
#include "core/game.h"

namespace {

constexpr int32_t kIconTexture = 10;
constexpr float kIconSize = 20.0f;
constexpr float kIconPitch = 22.0f;

}  // namespace

Selene::RectF AchievementIconSource(int32_t id, bool unlocked) {
  if (!unlocked) return Selene::RectF{1.0f, 65.0f, kIconSize, kIconSize};
  // There are ten icons per atlas row, so id 23 gives x = 3 × 22 + 1 = 67 and y = 2 × 22 + 87 =
  // 131.
  return Selene::RectF{static_cast<float>(id % 10) * kIconPitch + 1.0f,
                       static_cast<float>(id / 10) * kIconPitch + 87.0f, kIconSize, kIconSize};
}

void DrawAchievementIcon(int32_t id, float x, float y, const Selene::ColorF& color) {
  Game& game = Game::Instance();
  bool unlocked = false;
  // The bounds check lets callers pass any id; an out-of-range id stays locked and falls to the
  // padlock cell.
  if (game.achievements != nullptr && id >= 0 &&
      id < static_cast<int32_t>(game.achievements->entries.size())) {
    unlocked = game.achievements->entries[static_cast<size_t>(id)].state > 0;
  }
  game.spriteRenderer->DrawSquare(Selene::RectF{x, y, kIconSize, kIconSize}, kPriorityNotice, color,
                                  AchievementIconSource(id, unlocked), game.textures[kIconTexture],
                                  0, 0, Selene::AB_BLEND);
}
