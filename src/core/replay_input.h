// The input source of a replayed run: answers each button question from the
// replay's word at the current frame, so the player, the menus and the scripts
// read the recording as they read the controller. It is never bound to a
// controller.
#pragma once

#include <cstdint>

#include "core/input.h"

class Replay;

class ReplayInput : public Input {
 public:
  // The frame the questions are about.
  using FrameSource = int32_t (*)();

  // Reads `replay` (not owned) at the frame `frame` gives; without one, at
  // the frame of the game's top scene (the stage's while a stage runs).
  explicit ReplayInput(Replay* replay, FrameSource frame = nullptr);

  // A button outside the fourteen recorded answers as up; a frame outside the
  // recorded words, or a stage index outside 0..6, answers free.
  bool IsPush(int32_t button) override;
  bool IsPull(int32_t button) override;
  bool IsHold(int32_t button) override;
  bool IsFree(int32_t button) override;

 private:
  uint32_t Field(int32_t button) const;

  Replay* replay_;
  FrameSource frame_;
};
