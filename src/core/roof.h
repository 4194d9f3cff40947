// A roof registered by a script: an area that follows its owner.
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
