#include "script/bind/call.h"

#include <string>

#include "script/bind/errors.h"
#include "script/bind/object.h"

namespace script::bind {

namespace {

// The error value at the top as text.
std::string ErrorText(lua_State* L) {
  if (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER) {
    size_t n = 0;
    const char* s = lua_tolstring(L, -1, &n);
    return std::string(s, n);
  }
  return std::string("(error object is a ") + luaL_typename(L, -1) + " value)";
}

// (table, key) -> table[key], metamethods included.
int GetField(lua_State* L) {
  lua_gettable(L, 1);
  return 1;
}

// (table, key, value): table[key] = value, metamethods included.
int SetField(lua_State* L) {
  lua_settable(L, 1);
  return 0;
}

}  // namespace

void SetMessageHandler(lua_State* L, lua_CFunction handler) {
  Registry& r = Registry::Of(L);
  if (r.messageHandler != LUA_NOREF) luaL_unref(L, LUA_REGISTRYINDEX, r.messageHandler);
  lua_pushcfunction(L, handler);
  r.messageHandler = luaL_ref(L, LUA_REGISTRYINDEX);
}

void ProtectedCall(lua_State* L, int nargs, int nresults) {
  const int handlerRef = Registry::Of(L).messageHandler;
  int handler = 0;
  if (handlerRef != LUA_NOREF) {
    handler = lua_gettop(L) - nargs;
    lua_rawgeti(L, LUA_REGISTRYINDEX, handlerRef);
    lua_insert(L, handler);
  }
  const int rc = lua_pcall(L, nargs, nresults, handler);
  if (handler != 0) lua_remove(L, handler);
  if (rc != 0) {
    std::string text = ErrorText(L);
    lua_pop(L, 1);
    throw Error(text);
  }
}

void PushGlobal(lua_State* L, const char* name) { PushField(L, LUA_GLOBALSINDEX, name); }

void PushField(lua_State* L, int idx, const char* key) {
  if (idx < 0 && idx > LUA_REGISTRYINDEX) idx = lua_gettop(L) + idx + 1;
  // A table that holds the key, or has no metatable, answers without any
  // metamethod: no script runs, so nothing can fail.
  if (lua_type(L, idx) == LUA_TTABLE) {
    lua_pushstring(L, key);
    lua_rawget(L, idx);
    if (!lua_isnil(L, -1) || !lua_getmetatable(L, idx)) return;
    lua_pop(L, 2);
  }
  lua_pushcfunction(L, &GetField);
  lua_pushvalue(L, idx);
  lua_pushstring(L, key);
  ProtectedCall(L, 2, 1);
}

void SetGlobal(lua_State* L, const char* name) {
  lua_pushcfunction(L, &SetField);
  lua_insert(L, -2);
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  lua_insert(L, -2);
  lua_pushstring(L, name);
  lua_insert(L, -2);
  ProtectedCall(L, 3, 0);
}

int32_t PopInt(lua_State* L) {
  if (lua_type(L, -1) != LUA_TNUMBER) {
    lua_pop(L, 1);
    throw CastFailed();
  }
  const int32_t v = NumberToInt(lua_tonumber(L, -1));
  lua_pop(L, 1);
  return v;
}

int Resume(lua_State* thread, int nargs) {
  const int rc = lua_resume(thread, nargs);
  if (rc != 0 && rc != LUA_YIELD) {
    std::string text = ErrorText(thread);
    lua_pop(thread, 1);
    throw Error(text);
  }
  return lua_gettop(thread);  // the values yielded or returned
}

}  // namespace script::bind
