// A stage event holder on a bare Lua state of its own, made for each test.
#pragma once

#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>

#include "stage/stage_event.h"

class StageEventHolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    L = luaL_newstate();
    events = std::make_unique<StageEvent>(L);
  }
  void TearDown() override {
    events.reset();
    lua_close(L);
  }

  lua_State* L = nullptr;
  std::unique_ptr<StageEvent> events;
};
