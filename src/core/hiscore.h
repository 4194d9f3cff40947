// The score rankings: one entry is 48 bytes, little-endian, the same in memory
// and in "hiscore.dat" (note the day before the month). The file holds the tag
// "S0HS", a version and ten entries of each of the three tables; it is read
// and written by Game::LoadHiscore and Game::SaveHiscore in hiscore.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/settings.h"
#include "platform/local_time.h"

struct HiscoreEntry {
  int64_t score = 0;
  int32_t year = 0;
  int32_t day = 0;
  int32_t month = 0;
  int32_t resultState = 0;
  int32_t secret = 0;
  int32_t playerType = 0;  // 0 TYPE-A, 1 TYPE-B
  char name[16] = {};      // NUL-terminated
};
inline constexpr size_t kHiscoreEntryBytes = 48;
static_assert(sizeof(HiscoreEntry) == kHiscoreEntryBytes);

// Ranking table indices.
inline constexpr int32_t kTableNormal = 0;
inline constexpr int32_t kTableMild = 1;
inline constexpr int32_t kTableEx = 2;

// What a finished run contributes to its ranking entry.
struct RunResult {
  int64_t score = 0;
  int32_t resultState = 0;  // the player's `resultstate`
  int32_t secret = 0;
  int32_t playerType = 0;   // 0 TYPE-A, 1 TYPE-B
};

// The ranking entry of a run recorded at local time `now`, under the score
// name the settings hold at that moment.
HiscoreEntry MakeResultEntry(const RunResult& run, const platform::LocalTime& now,
                             const GameSettings& settings);
// The table a result enters: EX for the extra stage's results (17 and 18),
// otherwise MILD when the setting is non-zero, else NORMAL.
int32_t ResultTable(int32_t resultState, int32_t mild);
// "replay/replay_YYYYMMDD_hhmmss.dat" for the run's replay.
std::string ResultReplayName(const platform::LocalTime& now);
