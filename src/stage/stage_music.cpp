/*
 * Picks each stage's stream, fade flag and play blocks, and maps seconds since the music started
 * to a file position: through the first block once, then round from the second block's start to
 * the first block's end.
 */
#include "stage/stage_music.h"

StageTrack StageTrackOf(int32_t stageId, int32_t stageFrame) {
  switch (stageId) {
    case 0:
    case 3: return {0, false, {{0, 3.0f, 84.85f}, {-1, 16.3f, 84.85f}}};
    case 1:
    case 4: return {1, false, {{0, 0.0f, 93.32f}, {-1, 0.0f, 93.32f}}};
    case 2:
    case 5:
      if (stageFrame < kThirdStageSecondTrackFrame) {
        return {3, true, {{0, 0.0f, 61.44f}, {-1, 0.0f, 61.44f}}};
      }
      return {2, true, {{0, 0.0f, 77.322f}, {-1, 0.0f, 77.322f}}};
    case 6: return {4, false, {{0, 0.0f, 125.14f}, {-1, 13.71f, 125.14f}}};
    default: return {-1, false, {}};
  }
}

double StageTrackPosition(const StageTrack& track, double seconds) {
  const double end = track.blocks[0].EndTime;
  const double position = track.blocks[0].StartTime + seconds;
  if (position <= end) return position;
  const double loopStart = track.blocks[1].StartTime;
  const double loop = end - loopStart;
  double intoLoop = position - end;
  while (intoLoop > loop) intoLoop -= loop;
  return loopStart + intoLoop;
}
