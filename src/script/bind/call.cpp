/*
 * Implements the protected table access and the integer and resume helpers behind the call forms.
 * Each one works on the caller's stack and throws instead of raising a Lua error.
 */
#include "script/bind/call.h"

#include <string>

#include "script/bind/errors.h"
#include "script/bind/object.h"

namespace script::bind {

void PushGlobal(lua_State* L, const char* name) { PushField(L, LUA_GLOBALSINDEX, name); }

void PushField(lua_State* L, int idx, const char* key) {
  // Relative indexes are made absolute while pseudo-indexes are kept: -1 with 4 values on the
  // stack becomes 4.
  if (idx < 0 && idx > LUA_REGISTRYINDEX) idx = lua_gettop(L) + idx + 1;
  lua_pushvalue(L, idx);
  // table[key], metamethods included; pushing the key may allocate.
  ProtectedWork(L, 1, 1, [key](lua_State* S) {
    lua_pushstring(S, key);
    lua_gettable(S, 1);
  });
}

void SetGlobal(lua_State* L, const char* name) {
  ProtectedWork(L, 1, 0, [name](lua_State* S) {
    lua_pushstring(S, name);
    // The name is moved below the value so that settable finds the key first and the value on top.
    lua_insert(S, 1);
    lua_settable(S, LUA_GLOBALSINDEX);
  });
}

int32_t PopInt(lua_State* L) {
  if (lua_type(L, -1) != LUA_TNUMBER) {
    lua_pop(L, 1);
    throw CastFailed();
  }
  // The number is read before the pop, while it is still on the stack.
  const int32_t v = NumberToInt(lua_tonumber(L, -1));
  lua_pop(L, 1);
  return v;
}

int Resume(lua_State* thread, int nargs) {
  const int rc = lua_resume(thread, nargs);
  // Resume gives 0 for a finished thread and LUA_YIELD for a yield. Any other code leaves the
  // message on top, which is taken as text and popped before the throw.
  if (rc != 0 && rc != LUA_YIELD) {
    std::string text = ErrorText(thread, -1);
    lua_pop(thread, 1);
    throw Error(text);
  }
  return lua_gettop(thread);  // the values yielded or returned
}

}  // namespace script::bind
