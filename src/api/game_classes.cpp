// The program's own objects as the scripts see them: the application object
// `Game`, reached through the global `game`.
#include <lua.hpp>

#include "api/api.h"
#include "core/game.h"
#include "script/bind/class.h"

namespace api {

namespace bind = script::bind;

void RegisterGameClasses(lua_State* L) { bind::Class<Game>(L, "Game"); }

void PublishGame(lua_State* L) {
  bind::PushPointer(L, &Game::Instance());
  lua_setglobal(L, "game");
}

}  // namespace api
