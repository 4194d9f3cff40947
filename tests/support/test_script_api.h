// The one script host of a test program, shared by all its tests: built once
// per process with the API the program gives it, and handed back by every
// test that uses it as the test found it, so that no test's outcome depends
// on the tests run before it in the same process.
#pragma once

#include <gtest/gtest.h>

#include <lua.hpp>

#include "script/script.h"

// The script API the test program builds its host with: none for the actor
// and stage floors' own tests, the player classes for the screens, the
// program's for the API and start-up tests (one definition in each test
// program). Every test of a program builds the host with these hooks: the
// host is built once, by whichever test runs first.
script::ApiHooks TestScriptApi();

// Builds the host (once per process) and notes its stack; Release checks that
// the test left the stack as it was, restores it, and drops the global
// `player` that choosing a player type publishes (a fresh host has none).
class SharedScriptHost {
 public:
  lua_State* Acquire() {
    script::Script::Instance().Init(TestScriptApi());
    L_ = script::Script::Instance().state();
    top_ = lua_gettop(L_);
    return L_;
  }
  void Release() {
    if (L_ == nullptr) return;
    EXPECT_EQ(lua_gettop(L_), top_) << "the test left values on the script host's stack";
    lua_settop(L_, top_);
    lua_pushstring(L_, "player");
    lua_pushnil(L_);
    lua_rawset(L_, LUA_GLOBALSINDEX);
    L_ = nullptr;
  }

 private:
  lua_State* L_ = nullptr;
  int top_ = 0;
};
