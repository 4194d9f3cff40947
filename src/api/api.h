// Registration of the script API into a Lua state: the free functions, the
// classes and the replaced `math.random`. Each part lives in its own file;
// RegisterScriptApi runs them all in the order the scripts need (bases
// before derived classes).
#pragma once

#include "script/script.h"

struct lua_State;

namespace api {

void RegisterScriptApi(lua_State* L);

// The parts, in the order RegisterScriptApi runs them.
void RegisterSettingFunctions(lua_State* L);    // functions.cpp: the registry fillers
void RegisterCreateFunctions(lua_State* L);     // spawn_functions.cpp: CreateBulletAim..CreateItem
void RegisterSquareRequest(lua_State* L);       // functions.cpp
void RegisterEffectFunctions(lua_State* L);     // spawn_functions.cpp: Explode..CreateScoreText
void RegisterUtilityFunctions(lua_State* L);    // functions.cpp: GetRatioTextColor and the rest
void RegisterEngineTypes(lua_State* L);         // engine_types.cpp
void RegisterGameClasses(lua_State* L);         // game_classes.cpp: Scene, Game
void RegisterActorClasses(lua_State* L);        // actor_classes.cpp
void RegisterRegistryClasses(lua_State* L);     // registry_classes.cpp: the settings records
void RegisterGameObjectClasses(lua_State* L);   // game_classes.cpp: Coroutine, Input, SpriteText
void RegisterAnimationInfoClass(lua_State* L);  // registry_classes.cpp
void RegisterScriptQueue(lua_State* L);         // script_queue.cpp: lque
void InstallMathRandom(lua_State* L);           // math_random.cpp

// Sets the global `game` to the Game object, which Lua does not own.
void PublishGame(lua_State* L);  // game_classes.cpp

// What the script host's Init runs of the above.
script::ApiHooks ScriptApi();

}  // namespace api
