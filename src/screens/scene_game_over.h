// The two screens that end a run over the stage scene: the game over and,
// in scene_closing.h, the closing screen of the extra game. Both fade the
// music out over 100 frames, wait in silence, and from counter 200 take a
// fresh push of decide or cancel on the live input; they then replace
// themselves and the stage scene by a new title and put the player's own
// MILD setting back.
#pragma once

#include <cstdint>

#include "core/scene.h"

// The shared part: construction, the fade, the wait and the button.
class SceneRunEnd : public Scene {
 public:
  void Update() override;
  void PostUpdate() override {}

  float fadeVolume = 100.0f;  // music volume last applied during the fade

 protected:
  // Clears the per-stage misses, bomb-used and attacked records.
  explicit SceneRunEnd(Scenes id);

  // On request SCENE_TITLE: pops this screen and the stage below, pushes a
  // new title and restores MILD. This scene is gone afterwards.
  void LeaveToTitle();
};

class SceneGameOver : public SceneRunEnd {
 public:
  SceneGameOver();

  // The stage fades to black over 120 frames under "GAME OVER"; the prompt
  // blinks from counter 201.
  void Render() override;
  // Also clears the player's `continued`.
  void NextScene() override;
};
