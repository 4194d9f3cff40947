// The 20 × 20 icon of an achievement, drawn by the unlock notice and the
// achievement list. Minimal for now: draws nothing until the achievement
// list brings the icon texture's layout.
#pragma once

#include <cstdint>

#include "selene/Selene.h"

void DrawAchievementIcon(int32_t id, float x, float y, const Selene::ColorF& color);
