/*
 * Runs every API registration on one state, with the actor classes placed between the game and
 * registry classes.
 */
#include "script/api.h"

#include "actors/actor_bind.h"

namespace script {

void RegisterScriptApi(lua_State* L) {
  RegisterUtilityFunctions(L);
  RegisterEngineTypes(L);
  RegisterGameClasses(L);
  RegisterActorClasses(L);
  RegisterRegistryClasses(L);
  InstallMathRandom(L);
}

}  // namespace script
