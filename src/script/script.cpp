#include "script/script.h"

#include <cmath>
#include <cstdio>
#include <string>

#include <lua.hpp>

namespace script {

Script& Script::Instance() {
  static Script instance;
  return instance;
}

void Script::Init() {
  if (state_ != nullptr) return;
  state_ = luaL_newstate();
  luaL_openlibs(state_);
  lua_checkstack(state_, 2048);
}

void Script::DoFile() {
  if (luaL_dofile(state_, "key.cfg") != 0) {
    const char* msg = lua_tostring(state_, -1);
    std::printf("Script::DoFile - luaL_dofile: %s\n", msg != nullptr ? msg : "");
    std::fflush(stdout);
  }
}

bool Script::RunChunk(const void* data, size_t size, const char* chunkName) {
  const int top = lua_gettop(state_);
  bool ok = luaL_loadbuffer(state_, static_cast<const char*>(data), size, chunkName) == 0 &&
            lua_pcall(state_, 0, 0, 0) == 0;
  lua_settop(state_, top);
  return ok;
}

int Script::ErrorHandler(lua_State* L) {
  std::string report = "ERROR: ";
  const char* msg = lua_tostring(L, -1);
  report += msg != nullptr ? msg : "";
  report += "\n\nBacktrace:\n";
  lua_Debug ar;
  for (int level = 1; lua_getstack(L, level, &ar) != 0; ++level) {
    lua_getinfo(L, "Sln", &ar);
    report += "#" + std::to_string(level) + " ";
    if (ar.name != nullptr) {
      report += std::string("<") + ar.namewhat + "> \"" + ar.name + "\"";
    } else {
      report += "--";
    }
    report += " (called";
    if (ar.currentline > 0) report += " at line " + std::to_string(ar.currentline);
    report += " in ";
    if (ar.linedefined > 0) {
      report += "function block between line " + std::to_string(ar.linedefined) + ".." +
                std::to_string(ar.lastlinedefined) + " of ";
    }
    report += ar.short_src;
    report += ")\n";
  }
  lua_pop(L, 1);
  lua_pushstring(L, report.c_str());
  std::printf("%s\n", report.c_str());
  std::fflush(stdout);
  return 1;
}

namespace {

// Calls the global `name` with `nargs` arguments already pushed above it.
void ProtectedCall(lua_State* L, int nargs, int nresults) {
  lua_pushcfunction(L, &Script::ErrorHandler);
  const int handler = lua_gettop(L) - nargs - 1;
  lua_insert(L, handler);
  const int rc = lua_pcall(L, nargs, nresults, handler);
  lua_remove(L, handler);
  if (rc != 0) {
    const char* msg = lua_tostring(L, -1);
    std::string text = msg != nullptr ? msg : "";
    lua_pop(L, 1);
    throw Error(text);
  }
}

int32_t PopInt(lua_State* L) {
  if (lua_type(L, -1) != LUA_TNUMBER) {
    lua_pop(L, 1);
    throw CastFailed("unable to make cast");
  }
  const int32_t v = NumberToInt(lua_tonumber(L, -1));
  lua_pop(L, 1);
  return v;
}

}  // namespace

void Script::CallGlobal(const char* name) {
  lua_getglobal(state_, name);
  ProtectedCall(state_, 0, 0);
}

int32_t Script::CallGlobalInt(const char* name) {
  lua_getglobal(state_, name);
  ProtectedCall(state_, 0, 1);
  return PopInt(state_);
}

int32_t Script::CallGlobalInt(const char* name, int32_t arg) {
  lua_getglobal(state_, name);
  lua_pushnumber(state_, arg);
  ProtectedCall(state_, 1, 1);
  return PopInt(state_);
}

int32_t NumberToInt(double v) {
  if (!std::isfinite(v)) return INT32_MIN;
  const double r = std::nearbyint(v);  // default rounding mode: nearest, ties to even
  if (r < -2147483648.0 || r > 2147483647.0) return INT32_MIN;
  return static_cast<int32_t>(r);
}

}  // namespace script
