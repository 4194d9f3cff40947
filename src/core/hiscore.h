// The score rankings: one entry is 48 bytes, little-endian, the same in memory
// and in "hiscore.dat" (note the day before the month). The file holds the tag
// "S0HS", a version and ten entries of each of the three tables; Game's
// LoadHiscore and SaveHiscore read and write it through LoadHiscoreFile and
// SaveHiscoreFile.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The three ranking tables, NORMAL, MILD and EX, each best score first.
using RankingTables = std::vector<HiscoreEntry>[3];

// Inserts `entry` before the first entry with a lower score, so equal scores
// keep the older entry above.
void InsertRankingEntry(std::vector<HiscoreEntry>& table, const HiscoreEntry& entry);

inline constexpr size_t kHiscoreFileRecords = 30;
// The thirty records of a "hiscore.dat" in file order (ten per table); nothing
// when the tag or the version differs or the bytes end inside a record. Bytes
// after the thirtieth record are ignored.
std::optional<std::array<HiscoreEntry, kHiscoreFileRecords>> ParseHiscore(std::string_view bytes);
// The 1448 bytes of "hiscore.dat": the first ten entries of each table, zero
// records for the missing ones.
std::string SerializeHiscore(const RankingTables& tables);

// Empties the tables, then enters every record of the file at `path`, or none
// when it is missing (no message), cannot be read (reported on standard
// output) or does not parse. False when the file is there but refused
// (unreadable or not parsing).
bool LoadHiscoreFile(const std::string& path, RankingTables& tables);
// Replaces the file at `path`; false (reported on standard output) when it
// cannot be written, the old file then left whole.
bool SaveHiscoreFile(const std::string& path, const RankingTables& tables);

// What a finished run contributes to its ranking entry.
struct RunResult {
  int64_t score = 0;
  int32_t resultState = 0;  // the player's `resultstate`
  int32_t secret = 0;
  int32_t playerType = 0;  // 0 TYPE-A, 1 TYPE-B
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
