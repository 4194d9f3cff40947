#include "core/game.h"

#include <algorithm>

// Minimal for now: the tables stay empty until the ranking file code reads
// "hiscore.dat".
void Game::LoadHiscore() {}

void Game::InsertHiscore(int32_t table, const HiscoreEntry& entry) {
  if (table < 0 || table > 2) return;
  std::vector<HiscoreEntry>& t = rankingTables[table];
  const auto at = std::find_if(t.begin(), t.end(),
                               [&](const HiscoreEntry& e) { return e.score < entry.score; });
  t.insert(at, entry);
}
