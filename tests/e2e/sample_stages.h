// What the in-process tests of the sample game's stages share: a bin
// directory with the build's program and sample pack, the stage inputs of
// tests/routes/, and the sample pack's extra stage and tutorial laid over a
// test pack.
//
// A route file's frame 0 is the stage's first update, which the stage
// harness runs in the engine's frame 0 (the stage is pushed before it), so a
// route file is a QV_INPUT_SCRIPT as it stands.
#pragma once

#include <cstdint>
#include <string>

#include "stage_pack.h"
#include "temp_dir.h"

namespace sample_stages {

// The program, its engine module and the sample pack as the build made them
// (QV_BIN_DIR), linked into a fresh temporary directory with no record files
// of its own (the run writes its records there); removed at the end.
class SampleBinDir {
 public:
  SampleBinDir();
  SampleBinDir(const SampleBinDir&) = delete;
  SampleBinDir& operator=(const SampleBinDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  TempDir dir_;
  std::string path_;
};

// The input script tests/routes/`name` (under QV_SOURCE_DIR) without its
// comment and blank lines. Throws std::runtime_error when the file cannot be
// read or a line does not start with a frame.
std::string RouteKeys(const std::string& name);

// Decide (Z) tapped every 20 frames from `from` to before `until`, for the
// result screen, which waits for a push.
std::string DecideTaps(int32_t from, int32_t until);

// The last frame named in an input script (0 for an empty one).
int32_t LastFrame(const std::string& keys);

// The sample pack's (QV_BIN_DIR/stg0.spb) "stageEx.csv", "mapEx.fmf" and
// "stage0.csv", as an overlay that replaces the fixture stages of the same
// names.
stage_pack::PackOverlay SampleStagesOverlay();

}  // namespace sample_stages
