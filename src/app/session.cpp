/*
 * Builds a session's objects on an engine that has already started. The replay comes before its
 * input source, which is given it. The live input is loaded and becomes the active input before
 * the devices are refreshed. The text drawer takes the renderer and textures from start-up. The
 * stage events take the script host's state. The seven actor lists start empty, and the scene
 * stack is made last.
 */
#include "app/session.h"

#include <memory>

#include "actors/actor_pool.h"
#include "actors/player.h"
#include "core/achievement.h"
#include "core/draw_layers.h"
#include "core/game.h"
#include "core/input.h"
#include "core/replay.h"
#include "core/replay_input.h"
#include "core/scene_list.h"
#include "core/sprite_text.h"
#include "script/script.h"
#include "stage/stage_event.h"

namespace app {

void MakeSessionObjects(Game& game) {
  game.liveInput = new Input(game.controller);
  game.liveInput->LoadConfig(game.controller, game.JoystickCount());
  game.replayData = new Replay();
  // The replay input is built over `replayData`, so the replay must already exist.
  game.replayInput = new ReplayInput(game.replayData);
  game.replaying = 0;
  game.input = game.liveInput;
  // The key configuration is loaded again below, after the device refresh, and the live input is
  // made active once more.
  game.RefreshInputDevices();
  game.liveInput->LoadConfig(game.controller, game.JoystickCount());
  game.replaying = 0;
  game.input = game.liveInput;
  game.spriteText = new SpriteText(8, PRIORITY_DEFAULT, game.spriteRenderer, game.textures);
  // This takes the script host's state, which Run sets up through Init before the session is made.
  game.stageEvents = new StageEvent(script::Script::Instance().state());
  game.achievements = std::make_shared<Achievement>();
  game.achievements->Load();
  game.player = std::make_shared<PlayerOA>();
  game.enemyBulletList = new ActorList();
  game.enemyList = new ActorList();
  game.itemList = new ActorList();
  game.effectList = new ActorList();
  game.shotList = new ActorList();
  game.optionList = new ActorList();
  game.bombList = new ActorList();
  BuildActorPools();
  game.sceneList = new SceneList();
}

}  // namespace app
