// A sprite-scaling check: 25 copies of the top-left 44 × 55 of the player
// texture in a 5 × 5 grid, each centred on its grid point and scaled by its
// column and row, from a fifth of that size at the top left to full size at
// the bottom right. It reads no input and never leaves.
#pragma once

#include "core/scene.h"

class SceneTest : public Scene {
 public:
  SceneTest() : Scene(SCENE_TEST) {}

  void Update() override {}
  void PostUpdate() override { ++frame; }
  void Render() override;
  void NextScene() override {}
};
