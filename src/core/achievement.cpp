#include "core/achievement.h"

Achievement::Achievement() {
  for (int32_t id = 0; id < kCount; ++id) {
    AchievementEntry entry;
    entry.id = id;
    entries.push_back(entry);
  }
}

void Achievement::Load() {}

void Achievement::Save() {}

std::string Achievement::Title(int32_t id) const {
  if (id < 0 || id >= static_cast<int32_t>(entries.size())) return std::string();
  return entries[static_cast<size_t>(id)].title;
}
