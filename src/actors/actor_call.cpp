#include "actors/actor_call.h"

#include <lua.hpp>

#include "actors/push_actor.h"
#include "script/script.h"

void CallActorFunction(const script::bind::LuaRef& func, Bullet* actor) {
  lua_State* L = script::Script::Instance().state();
  const int top = lua_gettop(L);
  lua_pushcfunction(L, &script::Script::ErrorHandler);
  func.Push(L);
  PushActor(L, actor);
  lua_pcall(L, 1, 0, top + 1);
  lua_settop(L, top);
}
