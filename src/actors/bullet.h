// Actors: the base of every moving or drawn object of a stage.
// Minimal for now: the position that the frame loop and the unlock notice
// read. The actor record, its operations and its subclasses come with the
// actor code.
#pragma once

class Bullet {
 public:
  virtual ~Bullet() = default;

  float x = 0.0f;
  float y = 0.0f;
};
