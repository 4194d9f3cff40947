// The achievement unlock notice: every 80 frames of the scene list a queued
// unlock starts a notice (sound 16) that slides in at the top right, shows
// the achievement's icon and title for three seconds, fades out, and fades
// while the player is near it.
#pragma once

#include <cstdint>

#include "core/scene_list.h"

class Game;

class UnlockNotice : public SceneOverlay {
 public:
  explicit UnlockNotice(Game& game) : game_(game) {}

  void Update(int32_t frame) override;
  void Render(int32_t frame) override;
  void PostUpdate() override;

  // Draws the notice of the front of the unlock queue for `timer` (>= 0).
  void Draw(int32_t frame) const;

  int32_t timer = -1;  // -1: no notice showing; else 0..179

 private:
  Game& game_;
};

// Frames an unlock notice stays on screen.
inline constexpr int32_t kNoticeFrames = 180;
