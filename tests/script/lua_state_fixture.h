// A fresh Lua state built like the script host's but bare: the standard
// libraries, the runtime modules and the host's message handler, with no
// script API; each test registers the classes and functions it needs. Run
// and Eval run code and read results.
#pragma once

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

#include "script/bind/call.h"
#include "script/runtime_modules.h"
#include "script/script.h"

class LuaStateFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    L = luaL_newstate();
    luaL_openlibs(L);
    script::RunRuntimeModules(L);
    lua_settop(L, 0);
    script::bind::SetMessageHandler(L, &script::Script::ErrorHandler);
  }
  void TearDown() override { lua_close(L); }

  // Runs `code`; "" on success, else the error message.
  std::string Run(const std::string& code) {
    const int top = lua_gettop(L);
    std::string result;
    if (luaL_loadbuffer(L, code.data(), code.size(), "=test") != 0 || lua_pcall(L, 0, 0, 0) != 0) {
      const char* m = lua_tostring(L, -1);
      result = m != nullptr ? m : "(non-string error)";
    }
    lua_settop(L, top);
    return result;
  }

  // tostring() of the value of `expr`, or "error: <message>".
  std::string Eval(const std::string& expr) {
    const int top = lua_gettop(L);
    const std::string code = "return tostring(" + expr + ")";
    std::string result;
    if (luaL_loadbuffer(L, code.data(), code.size(), "=test") != 0 || lua_pcall(L, 0, 1, 0) != 0) {
      result = std::string("error: ") + lua_tostring(L, -1);
    } else {
      result = lua_tostring(L, -1);
    }
    lua_settop(L, top);
    return result;
  }

  lua_State* L = nullptr;
};
