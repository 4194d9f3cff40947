/*
 * Each button query maps the button to its replay field. It then reads that field from the replay
 * at the frame the source gives, or at the top scene's frame when no source was given.
 */
#include "core/replay_input.h"

#include "core/game.h"
#include "core/replay.h"
#include "core/scene_list.h"

ReplayInput::ReplayInput(Replay* replay, FrameSource frame) : replay_(replay), frame_(frame) {}

uint32_t ReplayInput::Field(int32_t button) const {
  const int32_t frame = frame_ != nullptr ? frame_() : TopSceneFrame(Game::Instance());
  return replay_->FieldAt(frame, ReplayButtonField(button));
}

bool ReplayInput::IsPush(int32_t button) { return Field(button) == kReplayPush; }
bool ReplayInput::IsPull(int32_t button) { return Field(button) == kReplayPull; }
bool ReplayInput::IsHold(int32_t button) { return Field(button) == kReplayHold; }
bool ReplayInput::IsFree(int32_t button) { return Field(button) == kReplayFree; }
