// Records of the state that Game shares with the stage scene and the
// scripts: the roofs registered by scripts and the queued score pop-ups.
#pragma once

#include <cstdint>

class Bullet;

// A rectangle that moves with its owner and counts only while the owner is
// alive: centre at (owner x + x, owner y + y), size w x h.
struct Roof {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
  Bullet* owner = nullptr;  // not owned
};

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
