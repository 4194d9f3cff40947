// Parsing stage event texts in a bare Lua state, and a compact description
// of an entry for tables of expected results.
#pragma once

#include <gtest/gtest.h>
#include <lua.hpp>

#include <sstream>
#include <string>
#include <string_view>

#include "script/constant_table.h"
#include "stage/stage_event_entry.h"
#include "stage/stage_event_parse.h"

class StageEventTest : public ::testing::Test {
 protected:
  void SetUp() override { L = luaL_newstate(); }
  void TearDown() override {
    queues = StageEventQueues();
    lua_close(L);
  }

  // Parses `text` as "test.csv"; what the parser reported goes to `report`.
  void Parse(std::string_view text) {
    testing::internal::CaptureStdout();
    queues = ParseStageEvents(text, "test.csv", script::ConstantTable::Instance(), L);
    report = testing::internal::GetCapturedStdout();
  }

  // The one entry `line` makes, in whichever queue it went to.
  std::string ParseOne(const std::string& line) {
    Parse(line);
    const size_t n = queues.frame.size() + queues.position.size();
    if (n != 1) return "entries: " + std::to_string(n);
    return Describe(queues.frame.empty() ? queues.position[0] : queues.frame[0]);
  }

  // "type=N" and every field that differs from its default, in field order,
  // e.g. "type=0 frame=30 actorType=257 x=304 args={1,2.5}".
  std::string Describe(const StageEventEntry& e) const {
    std::ostringstream s;
    s << "type=" << e.type;
    const auto put = [&s](const char* name, auto value) {
      if (value != decltype(value)()) s << ' ' << name << '=' << value;
    };
    put("frame", e.frame);
    put("posA", e.posA);
    put("posB", e.posB);
    put("x", e.x);
    put("y", e.y);
    put("angle", e.angle);
    put("speed", e.speed);
    put("value", e.value);
    put("count", e.count);
    if (!e.text.empty()) s << " text=\"" << e.text << '"';
    const Selene::ColorF& c = e.colour;
    if (c.r != 0 || c.g != 0 || c.b != 0 || c.a != 0) {
      s << " colour=(" << c.r << ',' << c.g << ',' << c.b << ',' << c.a << ')';
    }
    put("actorType", e.actorType);
    if (e.anim != -1) s << " anim=" << e.anim;
    put("align", e.align);
    if (e.args) s << " args=" << DescribeValue(e.args);
    return s.str();
  }

  // "{1,2.5}" for a table of numbers; the Lua type name otherwise.
  std::string DescribeValue(const script::bind::LuaRef& ref) const {
    ref.Push(L);
    std::ostringstream s;
    if (lua_istable(L, -1)) {
      s << '{';
      for (int i = 1; i <= static_cast<int>(lua_objlen(L, -1)); ++i) {
        lua_rawgeti(L, -1, i);
        s << (i > 1 ? "," : "") << lua_tonumber(L, -1);
        lua_pop(L, 1);
      }
      s << '}';
    } else {
      s << luaL_typename(L, -1);
    }
    lua_pop(L, 1);
    return s.str();
  }

  lua_State* L = nullptr;
  StageEventQueues queues;
  std::string report;
};
