// The columns each event type reads, and what is wrong with a line's
// columns: fewer than its type reads (only the sixth of TEXT and the
// arguments of a spawn may be left out), more than it reads, or a number
// that is not one. The program reads such lines all the same: missing
// columns keep their defaults, surplus ones are ignored, and a number reads
// as far as it is one (0 when not at all).
#pragma once

#include <string>

#include "pack_lint.h"

namespace packlint {

// The problems of one line of an event file, without place: `line` as
// written, blanks at its ends stripped. Nothing for a line whose type is not
// an event type or that the program's tokenizer refuses (the program's own
// report tells of those).
Findings ColumnFindings(const std::string& line);

}  // namespace packlint
