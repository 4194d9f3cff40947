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
// Inside a bound operation these throws travel back to the calling script as
// its Lua error (see overload.h).
#pragma once

#include <lua.hpp>

#include <cstdint>

#include "script/bind/convert.h"
#include "script/bind/lua_ref.h"

namespace script::bind {

// The message handler of every protected call of forms A and B.
void SetMessageHandler(lua_State* L, lua_CFunction handler);

// Calls the value below the `nargs` arguments on top of the stack; on success
// leaves `nresults` results, on failure pops everything and throws.
void ProtectedCall(lua_State* L, int nargs, int nresults);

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

// Restores the stack top when the pushing of arguments throws.
class StackGuard {
 public:
  explicit StackGuard(lua_State* L) : L_(L), top_(lua_gettop(L)) {}
  ~StackGuard() {
    if (armed_) lua_settop(L_, top_);
  }
  void Release() { armed_ = false; }

 private:
  lua_State* L_;
  int top_;
  bool armed_ = true;
};

template <class... A>
int PushArgs(lua_State* L, const A&... a) {
  (void)L;
  (PushReturn<const A&>(L, a), ...);
  return static_cast<int>(sizeof...(A));
}

// Form A.
template <class... A>
void CallGlobal(lua_State* L, const char* name, const A&... a) {
  StackGuard guard(L);
  PushGlobal(L, name);
  const int n = PushArgs(L, a...);
  guard.Release();
  ProtectedCall(L, n, 0);
}
template <class... A>
int32_t CallGlobalInt(lua_State* L, const char* name, const A&... a) {
  StackGuard guard(L);
  PushGlobal(L, name);
  const int n = PushArgs(L, a...);
  guard.Release();
  ProtectedCall(L, n, 1);
  return PopInt(L);
}

// Form B.
template <class... A>
void Call(const LuaRef& f, const A&... a) {
  lua_State* L = f.state();
  StackGuard guard(L);
  f.Push();
  const int n = PushArgs(L, a...);
  guard.Release();
  ProtectedCall(L, n, 0);
}
template <class... A>
int32_t CallInt(const LuaRef& f, const A&... a) {
  lua_State* L = f.state();
  StackGuard guard(L);
  f.Push();
  const int n = PushArgs(L, a...);
  guard.Release();
  ProtectedCall(L, n, 1);
  return PopInt(L);
}

// Form C: resumes `thread` with the values already pushed on it (the function
// and its argument on the first resume, only the argument later). A yield and
// a return are success and leave their values on the thread; any other
// outcome throws script::Error with the thread's error message.
int Resume(lua_State* thread, int nargs);

}  // namespace script::bind
