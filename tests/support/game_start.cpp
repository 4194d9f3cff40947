/*
 * Starts the game inside the test process. ResetProcessState first puts Game's values and the
 * texture, sound and bullet registries back to a fresh process's state. StartGameInProcess then
 * sets the working directory, window scale, random seed, script API and engine library before
 * app::Initialize. Only when the start-up succeeds does it build the actor lists, text drawer and
 * scene stack.
 */
#include "game_start.h"

#include "api/api.h"
#include "app/startup.h"
#include "core/game.h"
#include "core/registry.h"
#include "core/scene_list.h"
#include "core/sprite_text.h"
#include "core/window_scale.h"
#include "platform/engine_library.h"
#include "platform/files.h"
#include "platform/random.h"
#include "script/script.h"

void ResetProcessState(Game& game) {
  game.replaying = 0;
  game.scrollX = game.scrollY = game.scrollSpeed = game.scrollAngle = 0.0f;
  game.ratio = 1;
  game.ratioBoost = 0;
  game.point = 0;
  game.scorePopups.clear();
  game.roofs.clear();
  game.player.reset();
  for (auto& table : game.rankingTables) table.clear();
  game.hiscoreRefused = game.configRefused = game.keyConfigRefused = false;
  game.bgcolor = Selene::ColorF{1.0f, 1.0f, 1.0f, 1.0f};
  game.quake = 0;
  game.titleSeen = false;
  game.lastHitSoundFrame = 0;
  game.demoIndex = 0;
  game.bgmStartFrame = -1;
  game.frameRate = 60;
  game.rank = 0;
  game.continueCredits = 1;
  game.settings = GameSettings();
  game.savedMild = 0;
  game.exMildBackup = -1;
  game.endingRoute = 0;
  game.achievements.reset();
  game.unlockQueue.clear();
  game.ClearRunCounters();
  GetTextureSettings().clear();
  GetSoundSettings().clear();
  GetBulletSettingMap().clear();
}

bool StartGameInProcess(Game& game, const std::string& binDir, uint32_t seed) {
  ResetProcessState(game);
  // Set first, before anything else in the start-up runs, so that it works in binDir.
  platform::SetCurrentDirectory(binDir);
  SetWindowScale(2);
  platform::SeedRandom(seed);
  script::Script::Instance().Init(api::ScriptApi());
  app::SetEngineLibrary(MakeSharedLibrary(binDir + "/Selene.so"));
  // On failure it returns at once; no actor lists, text drawer or scene stack are made.
  if (!app::Initialize(game)) return false;
  for (ActorList** l : {&game.enemyBulletList, &game.enemyList, &game.itemList, &game.effectList,
                        &game.shotList, &game.optionList, &game.bombList}) {
    *l = new ActorList();
  }
  // Built after the start-up so that it takes the sprite renderer and textures the start-up left
  // in Game.
  game.spriteText = new SpriteText(8, 16, game.spriteRenderer, game.textures);
  game.sceneList = new SceneList();
  return true;
}
