/*
 * Tears down a game in a fixed order. The achievements are saved first. Then the actor lists are
 * emptied and deleted, then the session objects, then the engine objects by their reference count,
 * and last the engine core and library. Every helper tolerates a null pointer and clears what it
 * frees.
 */
#include "app/shutdown.h"

#include "actors/actor_list.h"
#include "app/owned_pointers.h"
#include "app/startup.h"
#include "core/game.h"
#include "core/input.h"
#include "core/replay.h"
#include "core/replay_input.h"
#include "core/scene_list.h"
#include "core/sprite_text.h"
#include "stage/map_record.h"
#include "stage/stage_event.h"

namespace app {

void Finalize(Game& game) {
  game.SaveAchievements();

  // Every list is emptied before the first one is deleted.
  for (ActorList* list : {game.enemyBulletList, game.effectList, game.shotList, game.itemList,
                          game.enemyList, game.optionList, game.bombList}) {
    if (list != nullptr) ClearActorList(*list);
  }
  DeleteAndClear(game.enemyBulletList);
  game.scorePopups.clear();
  DeleteAndClear(game.effectList);
  DeleteAndClear(game.shotList);
  DeleteAndClear(game.itemList);
  DeleteAndClear(game.enemyList);
  DeleteAndClear(game.optionList);
  DeleteAndClear(game.bombList);

  DeleteAndClear(game.sceneList);
  DeleteAndClear(game.stageEvents);
  DeleteAndClear(game.spriteText);
  DeleteAndClear(game.stageMap);
  DeleteAndClear(game.replayData);
  DeleteAndClear(game.replayInput);
  DeleteAndClear(game.liveInput);
  // `input` pointed at the live input or the replay input, both deleted just above, so it is only
  // cleared here.
  game.input = nullptr;

  ReleaseAndClear(game.line);
  // Each slot is released and nulled; a slot that never loaded is skipped.
  for (Selene::IStaticSound*& sound : game.sounds) ReleaseAndClear(sound);
  for (Selene::IStreamSound*& bgm : game.bgms) ReleaseAndClear(bgm);
  ReleaseAndClear(game.renderTarget);
  ReleaseAndClear(game.controller);
  ReleaseAndClear(game.font);
  for (Selene::ITexture*& texture : game.textures) ReleaseAndClear(texture);
  ReleaseAndClear(game.packReader);
  ReleaseAndClear(game.currentFile);
  ReleaseAndClear(game.spriteRenderer);
  ReleaseAndClear(game.engineCore);
  // These three came from the input manager's getters rather than from a Create call, so they are
  // forgotten and not released.
  game.keyboard = nullptr;
  game.joystick = nullptr;
  game.mouse = nullptr;

  // This comes after every engine object above has been released, because it drops the file's core
  // reference and unloads the library.
  UnloadEngine();
}

}  // namespace app
