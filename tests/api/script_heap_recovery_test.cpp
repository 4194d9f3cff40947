// A script that fills the script heap with what it then lets go of, in each
// place a stage script runs: the failure is reported where it reaches the
// program, and by the next frame the heap has the memory back, so that the
// other scripts run as before. What a script keeps still fails, reported.
#include <lua.hpp>

#include <string>

#include "actor_fixture.h"
#include "script/heap.h"

namespace {

// The fills, each of a kind Lua collects differently, and the ways a script
// lets them go: its failing call ends, or it catches the failure.
constexpr const char* kFillers = R"(
  local function Strings()
    local t = {}
    for i = 1, 1e9 do t[i] = string.rep("x", 1048576) .. i end
  end
  -- Fails inside the library function, whose caller's frame stays on the
  -- failed thread's stack.
  local function LibraryStrings()
    local t = {}
    for i = 1, 1e9 do t[i] = string.rep("x", 1048576 + i) end
  end
  local function Closures()
    local t = {}
    for i = 1, 1e9 do
      local s = string.rep("c", 4096) .. i
      t[i] = function() return s end
    end
  end
  local function Concatenations()
    local t, a = {}, string.rep("a", 65536)
    for i = 1, 1e9 do t[i] = a .. i .. a .. a .. i .. a end
  end
  local function Coroutines()
    local t = {}
    for i = 1, 1e9 do
      t[i] = coroutine.create(function() return string.rep("k", 8192) end)
      coroutine.resume(t[i])
    end
  end
  function FillStrings(b) Strings() end
  function FillLibraryStrings(b) LibraryStrings() end
  function FillClosures(b) Closures() end
  function FillConcatenations(b) Concatenations() end
  function FillCoroutines(b) Coroutines() end
  function FillInOwnCoroutine(b)
    local ok = coroutine.resume(coroutine.create(Strings))
    assert(not ok)
    while not coroutine.yield(0) do end
    return 1
  end
  function FillInPcall(b)
    assert(not pcall(Closures))
    while not coroutine.yield(0) do end
    return 1
  end
  -- Small steps: hardly a byte is left.
  function Kept(b) while true do kept = {kept} end end

  -- An ordinary stage script: it allocates as scripts do and spawns.
  runs = 0
  function Ordinary(b)
    while true do
      local t = {}
      for i = 1, 200 do t[i] = {i, "s" .. i} end
      Create(EFFECT, 0, -1, b.x, b.y, 0, 0)
      runs = runs + 1
      if coroutine.yield(0) then return 1 end
    end
  end
)";

class ScriptHeapRecoveryTest : public ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    Run(kFillers);
    lua_gc(L, LUA_GCCOLLECT, 0);
    // A lower ceiling fills sooner; the rules are the same.
    base_ = heap().used();
    heap().set_limit(base_ + (16 << 20));
  }
  void TearDown() override {
    heap().set_limit(script::ScriptHeap::kLimit);
    lua_pushnil(L);
    lua_setglobal(L, "kept");
    lua_gc(L, LUA_GCCOLLECT, 0);
    ActorTest::TearDown();
  }
  static script::ScriptHeap& heap() { return script::Script::Instance().heap(); }
  int64_t Runs() {
    lua_getglobal(L, "runs");
    const int64_t n = lua_tointeger(L, -1);
    lua_pop(L, 1);
    return n;
  }
  // The function named `name` as an actor's dead or render function.
  script::bind::LuaRef Function(const char* name) {
    lua_getglobal(L, name);
    script::bind::LuaRef f(L, -1);
    lua_pop(L, 1);
    return f;
  }

  size_t base_ = 0;
};

TEST_F(ScriptHeapRecoveryTest, WhatAScriptLetsGoOfComesBackByTheNextFrame) {
  enum Where { kUpdate, kDead, kRender };
  const struct {
    const char* fill;
    Where where;
    bool reported;  // false: the script caught the failure itself
  } cases[] = {
      {"FillStrings", kUpdate, true},    {"FillLibraryStrings", kUpdate, true},
      {"FillClosures", kUpdate, true},   {"FillConcatenations", kUpdate, true},
      {"FillCoroutines", kUpdate, true}, {"FillInOwnCoroutine", kUpdate, false},
      {"FillInPcall", kUpdate, false},   {"FillStrings", kDead, true},
      {"FillClosures", kRender, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fill) + (c.where == kDead     ? " as a dead function"
                                        : c.where == kRender ? " as a render function"
                                                             : " as an update"));
    testing::internal::CaptureStdout();
    std::shared_ptr<Bullet> filler;
    if (c.where == kUpdate) {
      filler = SpawnScripted(c.fill);
      Frame(*filler);
    } else {
      filler = SpawnBullet(*Game::Instance().enemyList, 0, -1, 100, 100, 0, 0);
      (c.where == kDead ? filler->funcDead : filler->funcRender) = Function(c.fill);
      if (c.where == kDead) {
        filler->Dead();
      } else {
        filler->Render();
      }
    }
    const int64_t before = Runs();
    auto ordinary = SpawnScripted("Ordinary");
    Frame(*ordinary);
    Frame(*filler);
    Frame(*ordinary);
    const std::string out = testing::internal::GetCapturedStdout();
    const size_t report = out.find("ERROR: not enough memory");
    EXPECT_EQ(report != std::string::npos, c.reported) << out;
    if (report != std::string::npos) {
      EXPECT_EQ(out.find("ERROR:", report + 1), std::string::npos) << "reported again:\n" << out;
    }
    EXPECT_EQ(Runs(), before + 2);
    EXPECT_LT(heap().used(), base_ + (4 << 20));
    filler->funcDead.Reset();
    ordinary->Dead();
    filler->Dead();
    Frame(*ordinary);
    ClearActorList(*Game::Instance().enemyList);
    ClearActorList(*Game::Instance().effectList);
  }
}

// A script that keeps what it filled still fails, reported, and so does each
// script that then needs memory; play goes on.
TEST_F(ScriptHeapRecoveryTest, WhatAScriptKeepsStillFails) {
  testing::internal::CaptureStdout();
  auto keeper = SpawnScripted("Kept");
  Frame(*keeper);
  auto ordinary = SpawnScripted("Ordinary");
  const int64_t before = Runs();
  Frame(*ordinary);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(Runs(), before);
  const size_t report = out.find("ERROR: not enough memory");
  ASSERT_NE(report, std::string::npos) << out;
  EXPECT_NE(out.find("ERROR: not enough memory", report + 1), std::string::npos) << out;
  EXPECT_GT(heap().used(), base_ + (15 << 20));
  EXPECT_TRUE(keeper->updateScript->finished());
  EXPECT_TRUE(ordinary->updateScript->finished());
  // Let go before the fixture returns the failed scripts to their pool,
  // which needs a new thread for each.
  lua_pushnil(L);
  lua_setglobal(L, "kept");
  lua_gc(L, LUA_GCCOLLECT, 0);
}

}  // namespace
