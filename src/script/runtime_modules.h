// The metalua 0.5 runtime modules the scripts rely on ("metalua/table2.lua",
// "metalua/string2.lua", "metalua/base.lua"): our own Lua source, carried in
// the program.
#pragma once

struct lua_State;

namespace script {

// Runs the three modules in order. Each is called with the values on the main
// stack as its arguments and exactly one result, so the first runs without
// arguments, each later one receives the previous result, and the result of
// the last (nil) stays on the stack. Outcomes are not examined.
void RunRuntimeModules(lua_State* L);

}  // namespace script
