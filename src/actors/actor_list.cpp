#include "actors/actor_list.h"

void ClearActorList(ActorList& list) { list.clear(); }
