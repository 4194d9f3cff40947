// A score pop-up queued by the scoring code for the stage to show.
#pragma once

#include <cstdint>

// A score pop-up waiting to become a text actor: the number shown, where it
// appears, how it moves and the actor type of the text.
struct ScorePopupRequest {
  int32_t value = 0;
  float x = 0.0f;
  float y = 0.0f;
  float angle = 0.0f;
  float speed = 0.0f;
  int32_t actorType = 0;
};
