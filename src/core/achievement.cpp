#include "core/achievement.h"

#include "core/game.h"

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

int32_t TestAndSetAcvFlag(int32_t id) {
  Achievement* table = Game::Instance().achievements.get();
  if (table == nullptr || id < 0 || id >= static_cast<int32_t>(table->entries.size())) return 1;
  AchievementEntry& entry = table->entries[static_cast<size_t>(id)];
  const int32_t state = entry.state;
  entry.state = 1;
  return state;
}

void UnlockAcv(Acv id) {
  Game& game = Game::Instance();
  if (game.replaying == 1) return;
  if (TestAndSetAcvFlag(id) != 0) return;
  game.unlockQueue.push_back(id);
}
