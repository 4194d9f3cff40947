// The achievement list, pushed over the title: the 55 icons in a grid of
// five rows of ten and a sixth row of five, a cursor moved with the
// directions (wrapping round the short last row), the title, description and
// points of the achievement under it, and the points earned of the 150
// there are. Cancel returns to the title. Locked achievements keep their
// description hidden, and their title too until achievement 2 is unlocked.
#pragma once

#include <cstdint>

#include "core/scene.h"

class SceneAcv : public Scene {
 public:
  // Cursor on achievement 0; sets the controller's key repeat to 20 frames,
  // then every 4.
  SceneAcv();

  void Update() override;
  void PostUpdate() override { ++frame; }
  void Render() override;
  // On request SCENE_TITLE: turns the key repeat off and pops this screen.
  // This scene is gone afterwards.
  void NextScene() override;

  int32_t column = 0;  // 0..9; 0..4 on row 5
  int32_t row = 0;     // 0..5

 private:
  // The detail lines of the achievement under the cursor.
  void RenderDetail(int32_t id) const;
};
