// Calls a Lua function held by an actor (its type's `init`, `funcRender`,
// `funcDead`) with the actor as the only argument, protected, through the
// script host's error handler. A failure has been reported on standard
// output by the handler; the actor goes on as if the function had returned.
#pragma once

#include "script/bind/lua_ref.h"

class Bullet;

void CallActorFunction(const script::bind::LuaRef& func, Bullet* actor);
