// A fresh Lua state built like the script host's: the bare state of the
// script floor's tests (standard libraries, runtime modules, message handler,
// Run and Eval) with the program's whole script API registered.
#pragma once

#include "api/api.h"
#include "script/lua_state_fixture.h"

class LuaFixture : public LuaStateFixture {
 protected:
  void SetUp() override {
    LuaStateFixture::SetUp();
    api::RegisterScriptApi(L);
  }
};
