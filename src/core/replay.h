// A recorded run and the input source that plays it back. For now only what
// the stage calls: the stage being recorded or played, its frame index and
// the start record of each stage. Recording, the replay files and playback
// come with the replay code (until then a replay input answers every button
// free: it has no controller).
#pragma once

#include <cstdint>
#include <string>

#include "core/input.h"
#include "core/stage_start_record.h"

inline constexpr int32_t kReplayStageSlots = 7;

class Replay {
 public:
  // Stand-in until the replay code: forgets the stage starts.
  void Reset() {
    for (StageStartRecord& r : stageStarts) r = StageStartRecord{};
  }
  // Stand-in until the replay code: records nothing.
  void RecordFrame(const Input& /*input*/) {}
  // Stand-in until the replay code: reads no file and keeps the replay as it
  // is, as a file that does not open would.
  bool Load(const std::string& /*fileName*/) { return false; }

  int32_t stage = 0;
  int32_t frameIndex = 0;
  StageStartRecord stageStarts[kReplayStageSlots];
};

class ReplayInput : public Input {
 public:
  explicit ReplayInput(Replay* replay) : replay_(replay) {}

 private:
  Replay* replay_;
};
