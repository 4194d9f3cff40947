// The stage clear screen, pushed by the stage scene over itself when a stage
// is cleared. It awards the stage's no-miss, no-bomb and pacifist
// achievements, fades the stage music out, reveals its six lines one after
// another over the darkened play field, adds the item and bomb bonuses to the
// score as their lines first show, and pops itself on a button after the
// last line.
//
// The counter (`frame`) advances by 2 a frame: once at the end of the update
// and once in the post-update. Lines show once the counter passes 100, 160,
// 220, 280, 340 and 500; the three bonus lines play the item sound when the
// update meets their threshold. From counter 200 on the music is stopped and
// decide or cancel on the live input jumps to the bomb line (silently; every
// bonus is still added once) or, after 500, leaves.
#pragma once

#include <cstdint>

#include "core/scene.h"

class SceneResult : public Scene {
 public:
  static constexpr int32_t kLineCount = 6;

  // Awards the achievements of the stage scene below; with no stage scene
  // below nothing is awarded.
  SceneResult();

  void Update() override;
  void PostUpdate() override;
  // Draws the shown lines and adds each bonus line's bonus the first time it
  // is drawn (score capped, extends checked).
  void Render() override;
  // On SCENE_END: empties the effect list and pops itself.
  void NextScene() override;

  float fadeVolume = 0.0f;  // the music volume last applied by the fade
  bool shownLines[kLineCount] = {};
  bool appliedLines[kLineCount] = {};

 private:
  void AwardAchievements() const;
  void ApplyBonus(int32_t line);
  void RenderLine(int32_t line);
};
