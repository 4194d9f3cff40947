// The title screen. Minimal for now: an empty scene with the title's id that
// stays on the stack; the menus, demos and tutorial come with the screens.
#pragma once

#include "core/scene.h"

class SceneTitle : public Scene {
 public:
  SceneTitle();

  void Update() override;
  void PostUpdate() override;
  void Render() override;
  void NextScene() override;
};
