// The music of each stage: which of the six streams it plays and the two play
// blocks (the intro once, then the loop for ever). The stage's music event
// starts it; the pause screen resumes it where it would be by now.
#pragma once

#include <cstdint>

#include "selene/Selene.h"

struct StageTrack {
  int32_t stream;  // -1: the stage has no music
  bool fadeIn;     // starts silent and is faded in
  Selene::SPlayBlock blocks[2];
};

// The third stage of each loop changes to its second track from this stage
// frame on.
inline constexpr int32_t kThirdStageSecondTrackFrame = 5686;

// The track of stage `stageId` for music started (or resumed) at stage frame
// `stageFrame`.
StageTrack StageTrackOf(int32_t stageId, int32_t stageFrame);

// Where in its file `track` is `seconds` after it started: through the intro
// block once, then round the loop block.
double StageTrackPosition(const StageTrack& track, double seconds);
