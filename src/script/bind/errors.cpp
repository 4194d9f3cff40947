/*
 * Builds the text of script failures: a report with one backtrace line per stack level, an error
 * value read as text without converting it on the Lua side, and the message pushed for a C++
 * exception caught at the binding boundary.
 */
#include "script/bind/errors.h"

#include <lua.hpp>

#include <cstdio>

namespace script {

std::string ErrorReport(lua_State* L, const std::string& message, int firstLevel) {
  std::string report = "ERROR: " + message + "\n\nBacktrace:\n";
  lua_Debug ar;
  // lua_getstack returns 0 past the deepest level, which ends the loop; a `firstLevel` of 1, for
  // instance, leaves out level 0, the running function.
  for (int level = firstLevel; lua_getstack(L, level, &ar) != 0; ++level) {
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
    // Only positive values name a function block, so neither a main chunk nor a C function gets
    // the "between line" part.
    if (ar.linedefined > 0) {
      report += "function block between line " + std::to_string(ar.linedefined) + ".." +
                std::to_string(ar.lastlinedefined) + " of ";
    }
    report += ar.short_src;
    report += ")\n";
  }
  return report;
}

std::string ErrorText(lua_State* L, int idx) {
  switch (lua_type(L, idx)) {
    case LUA_TSTRING: {
      size_t n = 0;
      const char* s = lua_tolstring(L, idx, &n);
      return std::string(s, n);
    }
    case LUA_TNUMBER: {
      char text[LUAI_MAXNUMBER2STR];
      // LUA_NUMBER_FMT is the format Lua itself writes numbers with, so the text matches what a
      // script would see.
      std::snprintf(text, sizeof text, LUA_NUMBER_FMT, lua_tonumber(L, idx));
      return text;
    }
    default: return std::string("(error object is a ") + luaL_typename(L, idx) + " value)";
  }
}

namespace bind {

int PushCurrentError(lua_State* L) {
  try {
    // Rethrows the exception being handled, so this must be called from inside a catch handler;
    // with none active, `throw;` calls std::terminate.
    throw;
  } catch (const script::Error& e) {
    lua_pushstring(L, e.what());  // a Lua error coming back from a nested call
  } catch (const script::Refusal& e) {
    // Gives "SOURCE:LINE: " of the calling script, which lua_concat joins with the message.
    luaL_where(L, 1);  // level 0 is the refusing function
    lua_pushstring(L, e.what());
    lua_concat(L, 2);
  } catch (const std::exception& e) {
    lua_pushfstring(L, "std::exception: '%s'", e.what());
  } catch (...) {
    lua_pushstring(L, "unknown C++ exception");
  }
  return -1;
}

}  // namespace bind

}  // namespace script
