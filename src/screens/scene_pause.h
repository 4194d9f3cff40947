// The pause screen, pushed over a running stage. It pauses the playing music,
// darkens the picture and offers three items: go on with the game, return to
// the title, or end the program. Going on shows a blinking "READY" for 96
// frames, then removes the screen and restarts the stage's music where it
// would be by now. While the menu is open, a mouse click on an enemy makes it
// the stage's watched actor. The buttons are always the live ones, also while
// a replay plays below.
#pragma once

#include <cstdint>
#include <memory>

#include "core/menu.h"
#include "core/scene.h"

class ScenePauseMenu : public Scene {
 public:
  // Builds the active menu and pauses the first of the music streams that is
  // playing.
  ScenePauseMenu();

  void Update() override;
  void PostUpdate() override;
  void Render() override;
  void NextScene() override;

  int32_t resumeFrame = -1;  // the frame resuming began; -1 while the menu is open
  std::shared_ptr<Menu> menu;
  int32_t pausedBgm = -1;  // the stream paused at construction; -1 when none played

 private:
  void BeginResume();
  // A click makes the first enemy near it the stage's watched actor, or
  // clears the watched actor when none is.
  void PickWatchedActor() const;
  void RenderReady() const;
  void RenderMenu() const;
  // Stops the other streams and restarts the stage's music where it would
  // be now.
  void ResumeMusic() const;
};
