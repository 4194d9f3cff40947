// Ends the running script once the program is asked to stop
// (platform/signals.h), so that a script that never returns cannot hold the
// program.
//
// The hook runs every kStopCheckInstructions Lua instructions; after a stop
// request it raises the error "<source>:<line>: interrupted" in the running
// Lua function. The error takes the normal error path of whatever call
// started the script (a protected call reports it, and its caller goes on).
// From then on the thread checks at every instruction and raises the error
// again, so a script that catches it with pcall and loops on is ended all the
// same, and any later script fails at once. Threads created from the state
// afterwards inherit the hook.
#pragma once

struct lua_State;

namespace script {

inline constexpr int kStopCheckInstructions = 1000;

void InstallStopHook(lua_State* L);

}  // namespace script
