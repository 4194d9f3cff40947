// Handing an actor to Lua.
#pragma once

struct lua_State;
class Bullet;

// Pushes `actor` as an object of its most derived bound class (nil for null);
// Lua does not own it.
void PushActor(lua_State* L, Bullet* actor);
