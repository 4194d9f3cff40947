// The continue question, pushed by the stage scene over itself when the
// player has lost the last life and a continue credit is left (the stage
// takes the credit). From counter 60 the yes/no menu answers; yes shows a
// blinking "- CONTINUE -" for 60 more frames, then revives the player (the
// run is recorded on its first continue only) and pops; no marks the death
// answered and pops, and the stage goes on to the game over. The counter
// (`frame`) advances by 1 a frame.
#pragma once

#include <cstdint>
#include <memory>

#include "core/menu.h"
#include "core/scene.h"

class SceneContinue : public Scene {
 public:
  // Builds the active yes (id 0) / no (id 1) menu.
  SceneContinue();

  // Up, down and decide on the game's current input from counter 60; decide
  // acts on the item under the cursor before this frame's move.
  void Update() override;
  void PostUpdate() override;
  void Render() override;
  // SCENE_END (yes): records the run on its first continue, resets the
  // player keeping its secret and result state, counts the continue, brings
  // the options to the player, and pops. SCENE_GAMEOVER (no): marks the
  // death answered and pops.
  void NextScene() override;

  std::shared_ptr<Menu> menu;
  int32_t decidedFrame = -1;  // the counter when yes was chosen; -1 before

 private:
  void Revive() const;
};
