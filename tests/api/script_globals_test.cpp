// The globals the program itself gives the scripts: `game`, `player`, the
// classes, the macro helpers and the key configuration read from "key.cfg".
#include <gtest/gtest.h>
#include <stdlib.h>
#include <lua.hpp>

#include <filesystem>
#include <string>

#include "api/api.h"
#include "core/input.h"
#include "script/script.h"
#include "temp_dir.h"

namespace {

// tostring() of the value of `expr` in the host's state, or "error: ...".
std::string Eval(lua_State* L, const std::string& expr) {
  const int top = lua_gettop(L);
  std::string result;
  if (luaL_dostring(L, ("return tostring(" + expr + ")").c_str()) != 0) {
    result = std::string("error: ") + lua_tostring(L, -1);
  } else {
    result = lua_tostring(L, -1);
  }
  lua_settop(L, top);
  return result;
}

TEST(ScriptGlobals, PresentAfterTheHostStarts) {
  auto& host = script::Script::Instance();
  host.Init(api::ScriptApi());
  lua_State* L = host.state();
  const struct {
    const char* expr;
    const char* value;
  } cases[] = {
      {"getmetatable(game)", "Game"},    {"player", "nil"},  // until a player type is chosen
      {"type(repl)", "function"},        {"type(repl_from)", "table"},
      {"type(repl_to)", "table"},        {"FIELD_W", "256"},
      {"type(Scene)", "table"},          {"type(SceneActorsTest1)", "table"},
      {"type(Game)", "table"},           {"type(BulletSetting)", "table"},
      {"type(TextureSetting)", "table"}, {"type(Coroutine)", "table"},
      {"type(Input)", "table"},          {"type(SpriteText)", "table"},
      {"type(AnimationInfo)", "table"},  {"type(lque)", "table"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(L, c.expr), c.value) << c.expr;
}

// What the key configuration keeps comes back as the scripts' globals when
// the host runs "key.cfg": the pad and all ten buttons of both maps.
TEST(ScriptGlobals, KeyConfigFileSetsThePadAndBothButtonMaps) {
  namespace fs = std::filesystem;
  const TempWorkDir workDir("script_globals");

  Input input;
  input.padId = 3;
  for (int32_t i = 0; i < 10; ++i) {
    input.padBindings[ControllerButtonIds[i]] = 20 + i;
    input.keyBindings[ControllerButtonIds[i]] = 100 + i;
  }
  bool refusedAtStart = false;
  input.SaveKeyConfig(refusedAtStart);
  auto& host = script::Script::Instance();
  host.Init(api::ScriptApi());
  lua_State* L = host.state();
  testing::internal::CaptureStdout();
  host.DoFile();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  EXPECT_EQ(Eval(L, "PadId"), "3");
  for (int32_t i = 1; i <= 10; ++i) {
    EXPECT_EQ(Eval(L, "Button" + std::to_string(i)), std::to_string(19 + i)) << i;
    EXPECT_EQ(Eval(L, "KB" + std::to_string(i)), std::to_string(99 + i)) << i;
  }
  EXPECT_EQ(Eval(L, "Button11"), "nil");
}

}  // namespace
