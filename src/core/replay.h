// A recorded run and the input source that plays it back. Minimal for now:
// the objects the start-up builds; recording, files and playback come with
// the replay code.
#pragma once

#include "core/input.h"

class Replay {};

class ReplayInput : public Input {
 public:
  explicit ReplayInput(Replay* replay) : replay_(replay) {}

 private:
  Replay* replay_;
};
