/*
 * Runs a pack's Lua chunks in the program's script host and collects what the host printed for
 * each chunk that failed. It then reads back what the scripts registered: the animation settings,
 * the bullet settings, and the functions in the global table. ReadFacts reflects whatever
 * RunChunks left in the host, so the two are called in that order.
 */
#include "lint_host.h"

#include <lua.hpp>

#include "api/api.h"
#include "core/registry.h"
#include "script/script.h"
#include "stdout_capture.h"

namespace packlint {

std::string RunChunks(const LintPack& pack) {
  script::Script& host = script::Script::Instance();
  host.Init(api::ScriptApi());
  std::string errors;
  // Builds the names motion_bin_00.lua through motion_bin_04.lua.
  for (int i = 0; i < 5; ++i) {
    const std::string name = "motion_bin_0" + std::to_string(i) + ".lua";
    const std::string* chunk = pack.File(name);
    if (chunk == nullptr) continue;
    // A new capture for each chunk, so only a failing chunk's output is added to the errors.
    StdoutCapture capture;
    if (!host.RunChunk(chunk->data(), chunk->size(), "chunknamea", name.c_str()))
      errors += capture.Text();
  }
  return errors;
}

ScriptFacts ReadFacts(lua_State* L) {
  ScriptFacts facts;
  for (const auto& [id, info] : AnimationSetting::Instance().all())
    facts.animations[id] = !info.collisions.empty();
  for (const auto& [type, setting] : GetBulletSettingMap()) {
    facts.settings[type] = setting.name;
    if (!setting.dispname.empty()) facts.dispnames[type] = setting.dispname;
  }
  // Iterates over the globals table with lua_next. Popping each value keeps the key for the next
  // call, and the final pop removes the table so the stack ends as it began.
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  lua_pushnil(L);
  while (lua_next(L, -2) != 0) {
    if (lua_type(L, -2) == LUA_TSTRING) {
      const std::string name = lua_tostring(L, -2);
      if (lua_isfunction(L, -1)) facts.functions.insert(name);
      if (lua_istable(L, -1)) {
        std::set<std::string>& fields = facts.tables[name];
        lua_pushnil(L);
        while (lua_next(L, -2) != 0) {
          if (lua_type(L, -2) == LUA_TSTRING && lua_isfunction(L, -1))
            fields.insert(lua_tostring(L, -2));
          lua_pop(L, 1);
        }
      }
    }
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return facts;
}

}  // namespace packlint
