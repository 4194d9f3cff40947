// The 20 × 20 icon of an achievement, drawn by the unlock notice and the
// achievement list from the icon atlas in texture slot 10: one icon per
// unlocked achievement, and one padlock shared by every locked one.
#pragma once

#include <cstdint>

#include "selene/Selene.h"

// The atlas rectangle of `id`'s icon: (1 + 22 × (id mod 10), 87 + 22 × (id / 10))
// when `unlocked`, the padlock at (1, 65) otherwise.
Selene::RectF AchievementIconSource(int32_t id, bool unlocked);

// Draws `id`'s icon at (x, y), 20 × 20, priority 20, alpha-blended in `color`.
// The icon is chosen by the state in Game's achievement table (above 0 is
// unlocked); an id outside the table, or no table, shows the padlock.
void DrawAchievementIcon(int32_t id, float x, float y, const Selene::ColorF& color);
