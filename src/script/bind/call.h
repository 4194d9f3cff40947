// Calls from the program into Lua.
//   A/B: a global function by name, or a Lua value held by the program, called
//        protected with the state's message handler (SetMessageHandler). A
//        failure throws script::Error carrying the error value (the report);
//        a result that is not a number where an integer is asked for throws
//        script::CastFailed. Results are popped.
//   C:   resuming a Lua thread (no message handler).
// Reading or writing a table from the program may run a script's __index or
// __newindex, whose error would end the program outside a protected call; so
// the program reads globals and fields through PushGlobal and PushField and
// writes globals through SetGlobal, each a protected call like form A.
// Anything else the program does to the state that allocates (when the
// script heap is full, an allocation raises a Lua error too) runs as
// ProtectedWork. Inside a bound operation these throws travel back to the
// calling script as its Lua error (see overload.h).
#pragma once

#include <lua.hpp>

#include <cstdint>

#include "script/bind/convert.h"
#include "script/bind/lua_ref.h"
#include "script/bind/protect.h"

namespace script::bind {

// Pushes the global `name`. A failing look-up is reported like a failing call
// of form A and throws script::Error, leaving the stack as it was.
void PushGlobal(lua_State* L, const char* name);
// Pushes field `key` of the value at `idx`, the same way.
void PushField(lua_State* L, int idx, const char* key);
// Pops the top value into the global `name`, the same way (popped on failure too).
void SetGlobal(lua_State* L, const char* name);

// Pops the top value as an integer (rounded to nearest-even); throws
// CastFailed, after popping, when it is not a number.
int32_t PopInt(lua_State* L);

template <class... A>
void PushArgs(lua_State* L, const A&... a) {
  (void)L;
  (PushReturn<const A&>(L, a), ...);
}

// Pushes the arguments after the function on top of the stack, protected
// (an object argument allocates); on failure pops the function too.
template <class... A>
void PushCallArgs(lua_State* L, const A&... a) {
  if constexpr (sizeof...(A) > 0) {
    try {
      ProtectedWork(L, 0, sizeof...(A), [&](lua_State* S) { PushArgs(S, a...); });
    } catch (...) {
      lua_pop(L, 1);
      throw;
    }
  }
}

// Form A.
template <class... A>
void CallGlobal(lua_State* L, const char* name, const A&... a) {
  PushGlobal(L, name);
  PushCallArgs(L, a...);
  ProtectedCall(L, sizeof...(A), 0);
}
template <class... A>
int32_t CallGlobalInt(lua_State* L, const char* name, const A&... a) {
  PushGlobal(L, name);
  PushCallArgs(L, a...);
  ProtectedCall(L, sizeof...(A), 1);
  return PopInt(L);
}

// Form B.
template <class... A>
void Call(const LuaRef& f, const A&... a) {
  lua_State* L = f.state();
  f.Push();
  PushCallArgs(L, a...);
  ProtectedCall(L, sizeof...(A), 0);
}
template <class... A>
int32_t CallInt(const LuaRef& f, const A&... a) {
  lua_State* L = f.state();
  f.Push();
  PushCallArgs(L, a...);
  ProtectedCall(L, sizeof...(A), 1);
  return PopInt(L);
}

// Form C: resumes `thread` with the values already pushed on it (the function
// and its argument on the first resume, only the argument later). A yield and
// a return are success and leave their values on the thread; any other
// outcome throws script::Error with the thread's error message.
int Resume(lua_State* thread, int nargs);

}  // namespace script::bind
