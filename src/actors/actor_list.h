// The walks over the actor lists that Game holds (enemies, enemy bullets, effects, items,
// shots, options, bombs): drawing and update order, appending puts an actor
// last. A walk sees actors appended during it; erasing during a walk is safe.
#pragma once

#include <cstdint>
#include <list>
#include <memory>

#include "actors/bullet.h"
#include "core/game.h"

// A copy of the first entry, or empty.
std::shared_ptr<Bullet> FrontActor(const ActorList& list);
// Every actor back to its pool (marked dead without its death, its script
// run to its end), list emptied. Actors that those scripts append meanwhile
// are cleared too; past kMaxAppendedDuringClear of them, their scripts are
// not resumed, and one line reports it.
void ClearActorList(ActorList& list);
// As many actors as the largest pool holds: far more than any stage appends
// while its lists are cleared.
inline constexpr size_t kMaxAppendedDuringClear = 1024;
// The Game list of a script-facing list kind (ActorListKind, 0..5); null for
// any other kind. The option list has no kind.
ActorList* GetActorList(int32_t kind);
// Empties the score pop-ups and roofs, then every actor list of the game
// (each actor back to its pool).
void ClearActors(Game& game);
