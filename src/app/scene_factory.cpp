#include "app/scene_factory.h"

#include <lua.hpp>

#include "screens/scene_closing.h"
#include "screens/scene_epilogue.h"
#include "screens/scene_game_over.h"
#include "screens/scene_title.h"
#include "script/script.h"

namespace {

// The epilogue's route: the scripts' "kolven_appear" as the stage left it
// when it asked for the epilogue; 0 when it is not a number.
int32_t EpilogueRoute() {
  lua_State* L = script::Script::Instance().state();
  if (L == nullptr) return 0;
  lua_getglobal(L, "kolven_appear");
  const int32_t route = lua_isnumber(L, -1) ? static_cast<int32_t>(lua_tointeger(L, -1)) : 0;
  lua_pop(L, 1);
  return route;
}

}  // namespace

namespace app {

std::shared_ptr<Scene> MakeProgramScene(Scenes id) {
  switch (id) {
    case SCENE_TITLE: return std::make_shared<SceneTitle>();
    case SCENE_FIN: return std::make_shared<SceneFin>();
    case SCENE_GAMEOVER: return std::make_shared<SceneGameOver>();
    case SCENE_ENDING: return std::make_shared<SceneEnding>(EpilogueRoute());
    default: return nullptr;
  }
}

}  // namespace app
