// The player select: the title pushes it over itself to choose TYPE-A or
// TYPE-B before a live game. The title stays visible, darkened, below it.
// Up or down toggles the type; cancel goes back to the title; decide fades to
// black and, 30 frames later, replaces this screen and the title by the
// first stage of the game the title asked for (its request is the `kind`).
//
// The extra game is always played with MILD off: the player's MILD is put
// aside in `exMildBackup` for the screens that end the run to put back.
#pragma once

#include <cstdint>
#include <memory>

#include "core/scene.h"

class Player;
struct AnimationInfo;

class ScenePlayerSelect : public Scene {
 public:
  // `kind`: the title's request, SCENE_ACTORSTEST1 (first stage),
  // SCENE_ACTORSTEST1_STAGE2 / _STAGE3 (second, third), SCENE_ACTORSTEST1_STAGE0
  // (the tutorial, played live) or SCENE_ACTORSTEST1_STAGEEX (the extra stage);
  // any other kind starts the first stage. Makes the two inert previews.
  explicit ScenePlayerSelect(Scenes kind);

  // Reads decide, cancel and up/down until decided; 30 frames after the
  // decision asks for the game. Both previews run every frame.
  void Update() override;
  void PostUpdate() override;
  void Render() override;
  // SCENE_TITLE: pops itself. SCENE_ACTORSTEST1: makes the chosen type the
  // game's player, clears the run's per-stage counters, pops itself and the
  // title and pushes the live stage of `kind`.
  void NextScene() override;

  // The stage id a kind starts (see the constructor).
  static int32_t StageOfKind(Scenes kind);

  int32_t choice = 0;  // 0 TYPE-A, 1 TYPE-B
  std::shared_ptr<Player> previewA;
  std::shared_ptr<Player> previewB;
  // The portraits' animations; null when the scripts did not register them.
  const AnimationInfo* portraitA = nullptr;
  const AnimationInfo* portraitB = nullptr;
  Scenes kind;
  int32_t decidedFrame = -1;  // `frame` when decide was pushed; -1 until then

 private:
  void RenderRows() const;
  void RenderPortrait() const;
  void RenderDescription() const;
  // Both previews die, are let go (let_go.h) and released, and their circle
  // effects go back to their pool.
  void DropPreviews();
};
