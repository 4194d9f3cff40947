// The script host built with the program's script API: the globals set at
// start.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstring>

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

}  // namespace
