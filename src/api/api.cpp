#include "api/api.h"

namespace api {

void RegisterScriptApi(lua_State* L) {
  RegisterUtilityFunctions(L);
  RegisterSpawnFunctions(L);
  RegisterEngineTypes(L);
  RegisterGameClasses(L);
  RegisterActorClasses(L);
  RegisterRegistryClasses(L);
  RegisterGameObjectClasses(L);
  RegisterAnimationInfoClass(L);
  RegisterScriptQueue(L);
  InstallMathRandom(L);
}

script::ApiHooks ScriptApi() { return script::ApiHooks{&RegisterScriptApi, &PublishGame}; }

}  // namespace api
