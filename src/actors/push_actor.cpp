/*
 * Forwards the actor to the binding layer's pointer push, typed as Bullet.
 */
#include "actors/push_actor.h"

#include "actors/bullet.h"
#include "script/bind/class.h"

void PushActor(lua_State* L, Bullet* actor) { script::bind::PushPointer<Bullet>(L, actor); }
