/*
 * Takes and releases registry references, and builds number tables, inside protected work, so a
 * memory failure is reported instead of unwinding through the program.
 */
#include "script/bind/lua_ref.h"

#include "script/bind/errors.h"
#include "script/bind/protect.h"

namespace script::bind {

int LuaRef::RefTop(lua_State* L) {
  int ref = LUA_NOREF;
  try {
    // If the work fails, `ref` stays LUA_NOREF and the LuaRef built from it is empty.
    ProtectedWork(L, 1, 0, [&ref](lua_State* S) { ref = luaL_ref(S, LUA_REGISTRYINDEX); });
  } catch (const script::Error&) {
    // Reported; the reference stays empty.
  }
  return ref;
}

void LuaRef::Unref(lua_State* L, int ref) {
  try {
    ProtectedWork(L, 0, 0, [ref](lua_State* S) { luaL_unref(S, LUA_REGISTRYINDEX, ref); });
  } catch (const script::Error&) {
    // Reported; the slot stays taken.
  }
}

LuaRef NumberTable(lua_State* L, std::span<const double> values) {
  try {
    ProtectedWork(L, 0, 1, [values](lua_State* S) {
      // The array part is presized to the value count; keys run 1, 2, 3 through lua_rawseti, which
      // skips metamethods.
      lua_createtable(S, static_cast<int>(values.size()), 0);
      int key = 1;
      for (const double v : values) {
        lua_pushnumber(S, v);
        lua_rawseti(S, -2, key++);
      }
    });
  } catch (const script::Error&) {
    return {};  // reported
  }
  // The table is referenced before the pop that removes it from the stack.
  LuaRef table(L, -1);
  lua_pop(L, 1);
  return table;
}

}  // namespace script::bind
