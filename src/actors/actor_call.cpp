#include "actors/actor_call.h"

#include <lua.hpp>

#include "actors/push_actor.h"
#include "script/bind/call.h"
#include "script/script.h"

void CallActorFunction(const script::bind::LuaRef& func, Bullet* actor) {
  lua_State* L = script::Script::Instance().state();
  try {
    // Handing the actor over makes its handle: pushed protected too.
    script::bind::ProtectedWork(L, 0, 2, [&](lua_State* S) {
      func.Push(S);
      PushActor(S, actor);
    });
    script::bind::ProtectedCall(L, 1, 0);
  } catch (const script::Error&) {
    // Reported; the actor goes on as if the function had returned.
  }
}
