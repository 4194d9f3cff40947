// Registration of the script API into a Lua state: the free functions, the
// classes and the replaced `math.random`. Each registration lives with the
// code it binds; RegisterScriptApi runs them all in the order Script::Init
// needs (bases before derived classes).
#pragma once

struct lua_State;

namespace script {

void RegisterScriptApi(lua_State* L);

// The parts, in the order RegisterScriptApi runs them.
void RegisterUtilityFunctions(lua_State* L);  // api_functions.cpp
void RegisterEngineTypes(lua_State* L);       // api_engine_types.cpp
void RegisterGameClasses(lua_State* L);       // api_game_classes.cpp
void RegisterRegistryClasses(lua_State* L);   // api_registry_classes.cpp
void InstallMathRandom(lua_State* L);         // api_math_random.cpp

// Sets the global `game` to the Game object, which Lua does not own.
void PublishGame(lua_State* L);               // api_game_classes.cpp

}  // namespace script
