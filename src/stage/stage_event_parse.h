// Reads the text of a stage event file into its two queues.
//
// Lines end at line feeds; blanks, tabs, carriage returns and line feeds are
// stripped from both ends; empty lines and lines starting with "#" are
// comments. A line is split at commas by Boost's escaped-list tokenizer with
// its defaults (double-quote quotes, backslash escapes \n, \", \, and \\);
// fields are not trimmed. The first field names the event type, the others
// are read by type; missing columns keep the entry's defaults.
//
// Problems are written to standard output with the file name and line (a
// field they quote cut to its first 64 bytes, bytes other than printable ASCII
// escaped as \xNN), and reading goes on:
//   - a bad escape drops its line;
//   - a name that is not in the constant table counts 0 (the table is left
//     as it is);
//   - a number that is nan or infinite, or beyond float range where a float
//     is stored, reads as 0;
//   - BULLET, BULLET2 and types outside the known ones are kept, as their
//     queue will wait on them for the rest of the stage.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "stage/stage_event_entry.h"

struct lua_State;

namespace script {
class ConstantTable;
}

struct StageEventQueues {
  std::vector<StageEventEntry> frame;     // timed in frames, in file order
  std::vector<StageEventEntry> position;  // triggered by the scroll position
};

// `file` names the text in the reports. The `args` tables of the entries are
// made in `L`.
StageEventQueues ParseStageEvents(std::string_view text, const std::string& file,
                                  const script::ConstantTable& constants, lua_State* L);
