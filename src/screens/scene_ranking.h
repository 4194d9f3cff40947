// The score ranking: the ten places of one of the three ranking tables,
// NORMAL, MILD or EX, with tabs to switch between them (EX only once the extra
// game is unlocked). The title replaces itself by this screen; decide or
// cancel replaces it by a new title.
#pragma once

#include <cstdint>
#include <string>

#include "core/hiscore.h"
#include "core/scene.h"
#include "screens/record_rows.h"

class SceneRanking : public Scene {
 public:
  SceneRanking();

  // Decide or cancel asks for the title; left and right switch tabs.
  void Update() override;
  void PostUpdate() override { ++frame; }
  void Render() override;
  // On request SCENE_TITLE: pops this screen and pushes a new title. This
  // scene is gone afterwards.
  void NextScene() override;

  int32_t tab = 0;  // the table shown: 0 NORMAL, 1 MILD, 2 EX
};
