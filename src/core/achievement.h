// The achievement table. Minimal for now: the 55 entries with their ids and
// the load and save calls kept in place; titles, points and the file
// "acv.dat" come with the achievement code.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

struct AchievementEntry {
  int32_t id = 0;
  int32_t state = 0;  // 0 locked
  int32_t points = 0;
  std::string title;
  std::string description;
};

class Achievement {
 public:
  Achievement();

  void Load();
  void Save();
  // The title of `id`, "" for an id outside the table.
  std::string Title(int32_t id) const;

  static constexpr int32_t kCount = 55;
  std::deque<AchievementEntry> entries;
};
