// The script host built with the program's script API: the globals set at
// start.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstring>
#include <string>

#include "api/api.h"
#include "core/game.h"
#include "script/bind/object.h"
#include "script/constant_table.h"
#include "script/script.h"

namespace {

TEST(ScriptHost, InitBuildsTheGlobals) {
  auto& host = script::Script::Instance();
  host.Init(api::ScriptApi());
  lua_State* L = host.state();
  // The single value left by the runtime modules.
  EXPECT_EQ(lua_gettop(L), 1);
  EXPECT_TRUE(lua_isnil(L, 1));
  // `game` is the Game object, not owned by Lua.
  lua_getglobal(L, "game");
  const script::bind::Object* game = script::bind::ToObject(L, -1);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->ptr, &Game::Instance());
  EXPECT_EQ(game->cls->name, "Game");
  EXPECT_EQ(game->destroy, nullptr);
  lua_pop(L, 1);
  const char* check =
      "assert(FIELD_X_MIN == -48 and ANIM_NONE == -1 and BULLET_ENEMY_DWELA == 385)\n"
      "assert(metalua.version == 'v-0.5')\n"
      "assert(type(RegisterBulletSetting) == 'function' and type(ColorF) == 'table')\n"
      "FIELD_W = 1\n";
  EXPECT_TRUE(host.RunChunk(check, std::strlen(check), "chunknamea"));
  // Reassigning a constant changes only the Lua global.
  EXPECT_EQ(script::ConstantTable::Instance()["FIELD_W"], 256);
  const char* restore = "FIELD_W = 256";
  EXPECT_TRUE(host.RunChunk(restore, std::strlen(restore), "chunknamea"));
  const char* bad = "error('x')";
  EXPECT_FALSE(host.RunChunk(bad, std::strlen(bad), "chunknamea"));
  EXPECT_EQ(lua_gettop(L), 1);
}

// The binding's own errors carry no position; a chunk that fails on one is
// told at the line of the call, as a chunk's other errors are, while the
// error value a script catches stays the binding's message.
TEST(ScriptHost, AChunkFailingOnABindingErrorIsToldAtTheCallsLine) {
  auto& host = script::Script::Instance();
  host.Init(api::ScriptApi());
  const std::string candidates = "No matching overload found, candidates:\nvoid PlaySound(int)";
  struct Case {
    const char* what;
    const char* code;
    std::string report;
  };
  const Case cases[] = {
      {"a call at the top level that fits no form", "local a = 1\nPlaySound('x')\n",
       "[string \"chunknamea\"]:2: " + candidates},
      {"the call in a function the top level calls",
       "local function f()\n  PlaySound('x')\nend\n\nf()\n",
       "[string \"chunknamea\"]:2: " + candidates},
      {"a read-only field assigned", "local s = TextureSetting('a.png')\n\ns.filename = 'b.png'\n",
       "[string \"chunknamea\"]:3: property 'filename' is read only"},
      {"another error after a caught one", "pcall(PlaySound, 'x')\nerror('later')\n",
       "[string \"chunknamea\"]:2: later"},
      {"the message caught has no position",
       "local ok, e = pcall(function() PlaySound('x') end)\n"
       "assert(not ok and e == 'No matching overload found, candidates:\\n' ..\n"
       "  'void PlaySound(int)')\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::internal::CaptureStdout();
    const bool ran = host.RunChunk(c.code, std::strlen(c.code), "chunknamea", "motion_bin_03.lua");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              c.report.empty() ? "" : "Script::RunChunk - motion_bin_03.lua: " + c.report + "\n");
    EXPECT_EQ(ran, c.report.empty());
  }
}

}  // namespace
