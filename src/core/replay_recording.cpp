// Recording into a replay: the input word of a frame and its place in the
// current stage's buffer.
#include "core/input.h"
#include "core/replay.h"

uint32_t Replay::EncodeInput(Input& input) {
  uint32_t word = 0;
  for (int32_t k = 0; k < kReplayFields; ++k) {
    const int32_t button = ReplayFieldButton(k);
    uint32_t value = 0;
    if (input.IsPull(button)) value |= kReplayPull;
    if (input.IsPush(button)) value |= kReplayPush;
    if (input.IsHold(button)) value |= kReplayHold;
    word |= value << (2 * k);
  }
  return word;
}

void Replay::RecordFrame(Input& input) {
  if (stage < 0 || stage >= kReplayStageSlots) return;
  std::vector<uint32_t>& words = stageInputs[stage];
  if (frameIndex >= kReplayMaxStageFrames) return;
  if (frameIndex >= words.size()) words.resize(frameIndex + 1, 0);
  words[frameIndex] = EncodeInput(input);
  ++frameIndex;
}
