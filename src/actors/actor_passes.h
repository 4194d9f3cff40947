// The passes of a stage frame over one actor list. Each walks the list from
// the front and follows an actor's successor after calling it, so an actor
// appended to the list during the pass (a script spawning into its own list)
// is reached by the same pass. Dead actors are skipped by the update,
// post-update and draw passes; they stay listed until RemoveDeadActors.
#pragma once

#include "actors/actor_list.h"

// Update of every live actor without a parent; a child is updated by its
// parent's UpdateChildren.
void UpdateActorList(ActorList& list);
// PostUpdate of every live actor.
void PostUpdateActorList(ActorList& list);
// First detaches the dead children of every actor of the list (dead or
// alive), walking each child list from the back; then resets every dead
// actor, returns it to its pool and erases it.
void RemoveDeadActors(ActorList& list);
// Render of every live actor.
void DrawActorList(ActorList& list);
// The glow under every live actor (drawn beneath the enemy bullets).
void DrawActorListEffect(ActorList& list);

// The hit passes call HitEnemies / HitEnemyBullets of every actor of the
// list, dead or not, and answer whether any reported a hit (the shots hit
// enemies; an actor class without hits of its own answers false).
bool AnyActorHitsEnemy(ActorList& list);
bool AnyActorHitsEnemyBullet(ActorList& list);
