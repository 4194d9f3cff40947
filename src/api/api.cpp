#include "api/api.h"

namespace api {

void RegisterScriptApi(lua_State* L) {
  // The free functions go in one fixed order, the spawning ones among the rest.
  RegisterSettingFunctions(L);
  RegisterCreateFunctions(L);
  RegisterSquareRequest(L);
  RegisterEffectFunctions(L);
  RegisterUtilityFunctions(L);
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
