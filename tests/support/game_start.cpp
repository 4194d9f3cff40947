#include "game_start.h"

#include "api/api.h"
#include "app/startup.h"
#include "core/game.h"
#include "core/scene_list.h"
#include "core/sprite_text.h"
#include "core/window_scale.h"
#include "platform/engine_library.h"
#include "platform/files.h"
#include "platform/random.h"
#include "script/script.h"

bool StartGameInProcess(Game& game, const std::string& binDir, uint32_t seed) {
  platform::SetCurrentDirectory(binDir);
  SetWindowScale(2);
  platform::SeedRandom(seed);
  script::Script::Instance().Init(api::ScriptApi());
  app::SetEngineLibrary(MakeSharedLibrary(binDir + "/Selene.so"));
  if (!app::Initialize(game)) return false;
  for (ActorList** l : {&game.enemyBulletList, &game.enemyList, &game.itemList, &game.effectList,
                        &game.shotList, &game.optionList, &game.bombList}) {
    *l = new ActorList();
  }
  game.spriteText = new SpriteText(8, 16, game.spriteRenderer, game.textures);
  game.sceneList = new SceneList();
  return true;
}
