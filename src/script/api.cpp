#include "script/api.h"

namespace script {

void RegisterScriptApi(lua_State* L) {
  RegisterUtilityFunctions(L);
  RegisterEngineTypes(L);
  RegisterRegistryClasses(L);
  InstallMathRandom(L);
}

}  // namespace script
