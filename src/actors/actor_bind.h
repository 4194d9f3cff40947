// The actor classes as the scripts see them (Bullet, BulletLaser,
// BulletShot, Player, Option, Bomb), registered through the binding layer.
#pragma once

struct lua_State;
class Bullet;

// Registers the six actor classes, bases first.
void RegisterActorClasses(lua_State* L);
// Pushes `actor` as an object of its most derived bound class (nil for null);
// Lua does not own it.
void PushActor(lua_State* L, Bullet* actor);
