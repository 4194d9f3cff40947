#include "screens/achievement_icon.h"

void DrawAchievementIcon(int32_t id, float x, float y, const Selene::ColorF& color) {}
