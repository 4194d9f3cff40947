// The title screen: the first scene of the program and the one every run
// returns to. A short logo intro and a fade from white once per program run,
// then the main menu over the rotating background squares. The menu starts a
// game, the extra game, the tutorial, the replay list, the ranking, the
// configuration or the achievement list, or quits; 1200 frames without menu
// input ask for the next demonstration. A demonstration whose file is
// missing or refused is skipped (one line on standard output): the title
// stays with its menu active and the cycle moves on.
//
// Phases by `frame`: intro 0..144 (menu input from 119 on), fade from white
// 145..204 with the menu shown, menu only from 205. A title made after the
// first one has seen frame 119 starts at 145.
#pragma once

#include <cstdint>
#include <memory>

#include "core/menu.h"
#include "core/scene.h"

class SceneTitle : public Scene {
 public:
  // Builds the menu (the extra game only when the settings unlock it) and
  // resets the run: score 0, live input, first loop.
  SceneTitle();

  void Update() override;
  void PostUpdate() override;
  void Render() override;
  void NextScene() override;

  std::shared_ptr<Menu> menu;
  int32_t idleFrames = 0;  // frames without menu input

 private:
  // After a skipped demonstration: the menu reads input again and the idle
  // count starts over.
  void ResumeMenu();
  void RenderIntro() const;
  void RenderBackground() const;
  void RenderMenu() const;
};
