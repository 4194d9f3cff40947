#include "script/bind/protect.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "script/bind/errors.h"
#include "script/bind/object.h"

namespace script::bind {

namespace {

// What a protected call of RunProtected runs.
struct Work {
  void (*run)(lua_State*, void*);
  void* work;
  int nresults;
};

// The function of RunProtected's call: (work, args...) -> the values the
// work left on top. A C++ exception becomes a Lua error once its frames are
// gone.
int RunWork(lua_State* L) {
  const auto* w = static_cast<const Work*>(lua_touserdata(L, 1));
  lua_remove(L, 1);
  bool failed = false;
  try {
    w->run(L, w->work);
  } catch (...) {
    failed = PushCurrentError(L) < 0;
  }
  return failed ? lua_error(L) : std::min(lua_gettop(L), w->nresults);
}

// Pushes the function of RunProtected's call, made once per state (pushing
// a C function allocates).
void PushRunWork(lua_State* L) {
  Registry& r = Registry::Of(L);
  if (r.runWork == LUA_NOREF) {
    lua_pushcfunction(L, &RunWork);
    r.runWork = luaL_ref(L, LUA_REGISTRYINDEX);
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, r.runWork);
}

}  // namespace

void SetAfterCall(lua_State* L, void (*afterCall)(lua_State*)) {
  Registry::Of(L).afterCall = afterCall;
  // CollectGarbage runs through RunProtected's function: made now, before
  // any script runs, if the message handler has not made it.
  PushRunWork(L);
  lua_pop(L, 1);
}

void SetMessageHandler(lua_State* L, lua_CFunction handler) {
  Registry& r = Registry::Of(L);
  if (r.messageHandler != LUA_NOREF) luaL_unref(L, LUA_REGISTRYINDEX, r.messageHandler);
  lua_pushcfunction(L, handler);
  r.messageHandler = luaL_ref(L, LUA_REGISTRYINDEX);
  // Made now, before any script runs, rather than at the first protected
  // work, which may find the script heap full.
  PushRunWork(L);
  lua_pop(L, 1);
}

void ProtectedCall(lua_State* L, int nargs, int nresults) {
  const Registry& registry = Registry::Of(L);
  const int handlerRef = registry.messageHandler;
  int handler = 0;
  if (handlerRef != LUA_NOREF) {
    handler = lua_gettop(L) - nargs;
    lua_rawgeti(L, LUA_REGISTRYINDEX, handlerRef);
    lua_insert(L, handler);
  }
  const int rc = lua_pcall(L, nargs, nresults, handler);
  if (handler != 0) lua_remove(L, handler);
  if (rc != 0) {
    std::string text = ErrorText(L, -1);
    lua_pop(L, 1);
    // Lua calls no handler for these; the levels that failed are gone.
    if (handlerRef != LUA_NOREF && (rc == LUA_ERRMEM || rc == LUA_ERRERR)) {
      std::printf("%s\n", ErrorReport(L, text, 0).c_str());
      std::fflush(stdout);
    }
    if (registry.afterCall != nullptr) registry.afterCall(L);
    throw Error(text);
  }
  if (registry.afterCall != nullptr) registry.afterCall(L);
}

void CollectGarbage(lua_State* L) {
  lua_State* main = Registry::Of(L).main;
  Work w{[](lua_State* S, void*) { lua_gc(S, LUA_GCCOLLECT, 0); }, nullptr, 0};
  PushRunWork(main);
  lua_pushlightuserdata(main, &w);
  if (lua_pcall(main, 1, 0, 0) != 0) lua_pop(main, 1);
}

void RunProtected(lua_State* L, int nargs, int nresults, void (*run)(lua_State*, void*),
                  void* work) {
  Work w{run, work, nresults};
  PushRunWork(L);
  lua_insert(L, -(nargs + 1));
  lua_pushlightuserdata(L, &w);
  lua_insert(L, -(nargs + 1));
  ProtectedCall(L, nargs + 1, nresults);
}

}  // namespace script::bind
