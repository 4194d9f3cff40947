// The actor lists that Game holds (enemies, enemy bullets, effects, items,
// shots, options, bombs).
#pragma once

#include <list>
#include <memory>

#include "actors/bullet.h"

using ActorList = std::list<std::shared_ptr<Bullet>>;

// Empties a list. Minimal for now: the pools that the actors go back to come
// with the actor code.
void ClearActorList(ActorList& list);
