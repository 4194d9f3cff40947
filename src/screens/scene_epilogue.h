// The epilogue of a completed run (not the extra game), pushed over the
// stage scene. Building it unlocks the extra game and the clear
// achievements and saves the settings. It plays the ending music from
// counter 60, fades in, and shows the story of its route one line at a time
// under two pictures; at the end decide returns to the title, popping the
// stage scene too. Route A (a non-zero route value) runs to counter 3510,
// route B to 3190.
#pragma once

#include <cstdint>
#include <string>

#include "core/scene.h"

class SceneEnding : public Scene {
 public:
  // In order: achievement 2 (live runs only), the settings' `extra` = 1,
  // achievement 4 when the run used no continue, the per-stage records
  // cleared, MILD restored from the extra game's backup, "config.dat" saved.
  explicit SceneEnding(int32_t route);

  void Update() override;
  void PostUpdate() override { ++frame; }
  void Render() override;
  // On SCENE_END: pops this screen and the stage scene and pushes a new
  // title. This scene is gone afterwards.
  void NextScene() override;

  int32_t route;  // non-zero: route A
};

// The story line (Shift-JIS, for SpriteText::RenderP) that route `routeA` or
// route B shows at `counter`; empty in the gaps between lines and from the
// closing text on.
const std::string& EpilogueLine(bool routeA, int32_t counter);
