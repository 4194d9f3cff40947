/*
 * Runs the game's frames over the scene stack. Each engine tick updates, renders and post-updates
 * the scenes, then lets the top scene switch, unless SkipCrowdedFrame drops the tick. The skip
 * count belongs to one run of the loop and is passed by reference.
 */
#include "app/frame_loop.h"

#include <memory>

#include "app/state_hash_log.h"
#include "core/game.h"
#include "core/scene_list.h"
#include "platform/signals.h"

namespace app {

bool SkipCrowdedFrame(const Game& game, int32_t& crowded) {
  // Only the enemy bullet list is checked for null. The other three lists are taken to exist
  // whenever it does.
  if (game.settings.wait == 0 || game.enemyBulletList == nullptr) return false;
  const size_t bullets = game.enemyBulletList->size();
  const size_t effects = game.effectList->size();
  const size_t items = game.itemList->size();
  const size_t enemies = game.enemyList->size();
  // Example: 60 bullets, 50 effects, 30 items and 20 enemies are each under their own limit, but
  // together they make 160, which is more than 150, so the frame is crowded.
  const bool isCrowded = bullets > 70 || effects > 90 || items > 90 || enemies > 40 ||
                         bullets + effects + items + enemies > 150;
  if (!isCrowded) return false;
  ++crowded;
  // The count grows only on crowded frames and never resets, so every third crowded frame of the
  // run is skipped, whether or not those frames come in a row.
  return crowded % 3 == 0;
}

void RunFrameLoop(Game& game, bool (*over)(const SceneList& scenes)) {
  int32_t crowded = 0;
  SceneList& scenes = *game.sceneList;
  LogSceneStack(scenes);
  while (!platform::StopRequested() && game.engineCore->Run(game.frameRate)) {
    if (SkipCrowdedFrame(game, crowded)) continue;
    scenes.Update();
    scenes.Render();
    scenes.PostUpdate();
    // Held here so that a scene popping itself outlives its own NextScene.
    const std::shared_ptr<Scene> top = scenes.Top();
    top->NextScene();
    LogSceneStack(scenes);
    // This check comes after NextScene, so a scene that pops the last entry ends the loop in the
    // same frame.
    if (scenes.empty() || (over != nullptr && over(scenes))) break;
  }
}

}  // namespace app
