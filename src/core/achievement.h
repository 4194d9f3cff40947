// The achievement table and the unlock rule. Minimal for now: the 55 entries
// with their ids, the load and save calls kept in place, and unlocking;
// titles, points and the file "acv.dat" come with the achievement code.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

// An achievement id (0 to 54) as the scripts pass it to `UnlockAcv`.
enum Acv : int32_t {};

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

// Returns the state of `id` in Game's table and sets it to 1. Without a table,
// or for an id outside it, nothing changes and the id reads as unlocked (1),
// so that no caller queues it.
int32_t TestAndSetAcvFlag(int32_t id);

// Unlocks `id`, except while a replay plays; a newly unlocked id is appended
// to Game's `unlockQueue` for the unlock notice. Also the script function
// `UnlockAcv`.
void UnlockAcv(Acv id);
