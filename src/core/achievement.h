// The 55 achievements: their titles, descriptions and points and the unlock
// states kept in "acv.dat" (the unlock rule is Game's: core/game.h).
#pragma once

#include <cstdint>
#include <deque>
#include <string>

// An achievement id (0 to 54) as the scripts pass it to `UnlockAcv`.
enum Acv : int32_t {};

struct AchievementEntry {
  int32_t id = 0;
  int32_t state = 0;  // 0 locked, any other value unlocked
  int32_t points = 0;
  std::string title;
  std::string description;  // Shift-JIS, for the bitmap font
};

class Achievement {
 public:
  // The 55 entries in id order, all locked.
  Achievement();

  // Reads the states from "acv.dat" in the current directory (any tag taken).
  // A missing file changes nothing, without a message. Content shorter than
  // the 55 states sets the missing bytes to 0. A file that is there but
  // cannot be read whole (not a regular file, over the size cap, no
  // permission) is refused with a line on standard output and changes
  // nothing; a damaged one (see DecodeAcvFile) is refused with a line, but
  // the states decoded before the damage are kept. Save first renames a
  // refused file to "acv.dat.bad".
  void Load();
  // Writes the states, as held, to "acv.dat", replacing it whole or not at
  // all; a failed write is reported on standard output. Before the first save
  // over a refused file, that file is renamed to "acv.dat.bad" (or, beside an
  // older copy, "acv.dat_2.bad", ...), reported with one line; when it cannot
  // be renamed the refused file is not saved over.
  void Save();
  // The title of `id`, "" for an id outside the table.
  std::string Title(int32_t id) const;

  static constexpr int32_t kCount = 55;
  // Entry i has id i.
  std::deque<AchievementEntry> entries;

 private:
  // "acv.dat" was refused by Load and is not yet set aside.
  bool refused_ = false;
};
