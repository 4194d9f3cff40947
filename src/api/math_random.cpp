// The scripts' math.random draws from the game's generator, so that scripts
// cannot escape the per-stage seed; math.randomseed does nothing (only stage
// starts seed the generator).
#include <cmath>

#include <lua.hpp>

#include "api/api.h"
#include "platform/random.h"
#include "script/bind/number.h"

namespace api {

namespace {

// Plain C work only: luaL_argcheck raises with longjmp.
int MathRandom(lua_State* L) {
  const double r = static_cast<double>(platform::Random() % 32767) / 32767.0;
  switch (lua_gettop(L)) {
    case 0: lua_pushnumber(L, r); break;
    case 1: {
      const int32_t u = script::NumberToInt(luaL_checknumber(L, 1));
      luaL_argcheck(L, 1 <= u, 1, "interval is empty");
      lua_pushnumber(L, std::floor(r * u) + 1);
      break;
    }
    case 2: {
      const int32_t l = script::NumberToInt(luaL_checknumber(L, 1));
      const int32_t u = script::NumberToInt(luaL_checknumber(L, 2));
      luaL_argcheck(L, l <= u, 2, "interval is empty");
      lua_pushnumber(L, std::floor(r * (static_cast<double>(u) - l + 1)) + l);
      break;
    }
    default: return luaL_error(L, "wrong number of arguments");
  }
  return 1;
}

int MathRandomSeed(lua_State*) { return 0; }

}  // namespace

void InstallMathRandom(lua_State* L) {
  lua_getglobal(L, "math");
  lua_pushcfunction(L, &MathRandom);
  lua_setfield(L, -2, "random");
  lua_pushcfunction(L, &MathRandomSeed);
  lua_setfield(L, -2, "randomseed");
  lua_pop(L, 1);
}

}  // namespace api
