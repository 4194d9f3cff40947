// The text rows of the record screens: the ranking's places and the replay
// list's files. Pure functions of the stored records, so the record-file
// fuzz harnesses format them too.
#pragma once

#include <cstdint>
#include <string>

#include "core/hiscore.h"
#include "core/replay_header.h"

// The oldest replay version that plays back (compared unsigned).
inline constexpr uint32_t kReplayOldestPlayable = 1401121200;

// The short name (at most 7 characters) of a player's result state 0..18, as
// rankings and replay lists print it; "?" for any other value.
const char* AreaName(int32_t resultState);

// A stored name as shown: up to its NUL within its 16 bytes, at most 8 of
// them, bytes of 0x80 or more (halves of two-byte characters) as spaces.
std::string ShownName(const char (&name)[16]);

// The text of ranking row `place` (0..9): place label, name, score, area and
// the date as yy/mm/dd; the placeholder row when `entry` is null or its score
// is 0.
std::string RankingRowText(int32_t place, const HiscoreEntry* entry);

// One replay row: whether its file loaded, and then its header.
struct ReplayRow {
  bool loaded = false;
  ReplayHeader header;
};

// The text of a replay row: name, score, area and date as yy/mm/dd;
// "DAMAGED REPLAY" for a row whose file did not load.
std::string ReplayRowText(const ReplayRow& row);
// Whether a row can be played back: it loaded and its version is recent.
bool ReplayRowPlayable(const ReplayRow& row);
