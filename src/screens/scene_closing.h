// The closing screen of the extra game: a pulsing dark red veil over the
// cleared stage, the thanks and the maker line. It fades out, waits and
// leaves as the game over does (scene_game_over.h).
#pragma once

#include "screens/scene_game_over.h"

class SceneFin : public SceneRunEnd {
 public:
  SceneFin();

  void Render() override;
  void NextScene() override;
};
