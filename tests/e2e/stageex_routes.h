// Route inputs and the sample stages for the extra stage's and the
// tutorial's in-process tests: the input scripts of tests/routes/ shifted to
// run frames, and the sample pack's own stage files laid over the test pack's
// fixture stages.
#pragma once

#include <cstdint>
#include <string>

#include "stage_pack.h"

namespace stageex_routes {

// The input script tests/routes/`name` (under QV_SOURCE_DIR), whose frame 0
// is the stage's first frame, with every frame moved `shift` frames later.
// Comment lines ('#') and blank lines are dropped. Throws
// std::runtime_error when the file cannot be read or a line is malformed.
std::string ShiftedKeys(const std::string& name, int32_t shift);

// The last frame named in an input script (0 for an empty one).
int32_t LastFrame(const std::string& keys);

// The sample pack's (QV_BIN_DIR/stg0.spb) "stageEx.csv", "mapEx.fmf" and
// "stage0.csv", as an overlay that replaces the fixture stages of the same
// names.
stage_pack::PackOverlay SampleStagesOverlay();

}  // namespace stageex_routes
