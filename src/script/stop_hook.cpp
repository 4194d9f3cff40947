#include "script/stop_hook.h"

#include <lua.hpp>

#include "platform/signals.h"

namespace script {

namespace {

void StopHook(lua_State* L, lua_Debug*) {
  if (!platform::StopRequested()) return;
  // From now on every instruction of this thread checks, so that the error
  // also falls on the code around a pcall that caught it.
  lua_sethook(L, &StopHook, LUA_MASKCOUNT, 1);
  // Level 0 is the Lua function being run: the hook has no level of its own.
  luaL_where(L, 0);
  lua_pushliteral(L, "interrupted");
  lua_concat(L, 2);
  lua_error(L);
}

}  // namespace

void InstallStopHook(lua_State* L) {
  lua_sethook(L, &StopHook, LUA_MASKCOUNT, kStopCheckInstructions);
}

}  // namespace script
