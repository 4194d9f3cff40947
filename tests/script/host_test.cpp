// The script host: the error report, the call forms and how the program goes
// on after failures, the macro globals, "key.cfg". The host is built bare,
// without the program's script API.
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "script/bind/call.h"
#include "script/bind/overload.h"
#include "script/heap.h"
#include "script/lua_state_fixture.h"
#include "script/script.h"
#include "support/temp_dir.h"

namespace {

using script::bind::LuaRef;

// What a failing call threw (script::Error) and what it wrote on standard
// output meanwhile.
struct HostFailure {
  std::string thrown;
  std::string out;
};
HostFailure CatchHostFailure(const std::function<void()>& act) {
  testing::internal::CaptureStdout();
  HostFailure failure;
  try {
    act();
    ADD_FAILURE() << "no error";
  } catch (const script::Error& e) {
    failure.thrown = e.what();
  }
  failure.out = testing::internal::GetCapturedStdout();
  return failure;
}

class HostTest : public LuaStateFixture {
 protected:
  // Runs `name` through form A, capturing its report.
  std::string FailingReport(const char* name) {
    testing::internal::CaptureStdout();
    std::string thrown;
    try {
      script::bind::CallGlobal(L, name);
    } catch (const script::Error& e) {
      thrown = e.what();
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, thrown + "\n");  // the same report is written and thrown
    return thrown;
  }
};

TEST_F(HostTest, ReportWithMultiLevelBacktrace) {
  ASSERT_EQ(Run("function inner()\n"              // 1
                "  error('boom')\n"               // 2
                "end\n"                           // 3
                "function outer()\n"              // 4
                "  local f = inner\n"             // 5
                "  f()\n"                         // 6
                "end\n"                           // 7
                "function anon()\n"               // 8
                "  (function() outer() end)()\n"  // 9
                "end\n"),                         // 10
            "");
  EXPECT_EQ(FailingReport("anon"),
            "ERROR: test:2: boom\n\nBacktrace:\n"
            "#1 <global> \"error\" (called in [C])\n"
            "#2 <local> \"f\" (called at line 2 in function block between line 1..3 of test)\n"
            "#3 <global> \"outer\" (called at line 6 in function block between line 4..7 of test)\n"
            "#4 -- (called at line 9 in function block between line 9..9 of test)\n"
            // Called from the program: no name.
            "#5 -- (called at line 9 in function block between line 8..10 of test)\n");
}

TEST_F(HostTest, ReportOfErrorValues) {
  ASSERT_EQ(Run("function num() error(42, 0) end\n"
                "function tab() error({}) end\n"),
            "");
  EXPECT_EQ(FailingReport("num").rfind("ERROR: 42\n\nBacktrace:\n#1 <global> \"error\"", 0), 0u);
  EXPECT_EQ(FailingReport("tab").rfind("ERROR: (error object is a table value)\n\nBacktrace:\n", 0),
            0u);
  // A missing global: no Lua level on the stack.
  EXPECT_EQ(FailingReport("missing"), "ERROR: attempt to call a nil value\n\nBacktrace:\n");
}

TEST_F(HostTest, ProgramGoesOnAfterFailuresAndCastFailure) {
  ASSERT_EQ(Run("function bad() error('x') end\n"
                "function text() return 'five' end\n"
                "function none() end\n"
                "function seven(n) return 7 + n, 'more' end\n"),
            "");
  const int top = lua_gettop(L);
  testing::internal::CaptureStdout();
  // Form A with an integer result: the caller keeps its own value.
  int32_t button = -1;
  try {
    button = script::bind::CallGlobalInt(L, "bad");
  } catch (const script::Error&) {
  }
  EXPECT_EQ(button, -1);
  // A result that is not a number: cast failure, no report.
  const std::string before = testing::internal::GetCapturedStdout();
  testing::internal::CaptureStdout();
  EXPECT_THROW(script::bind::CallGlobalInt(L, "text"), script::CastFailed);
  EXPECT_THROW(script::bind::CallGlobalInt(L, "none"), script::CastFailed);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_NE(before.find("ERROR: test:1: x"), std::string::npos);
  // Form B on a held function.
  lua_getglobal(L, "bad");
  LuaRef f(L, -1);
  lua_pop(L, 1);
  testing::internal::CaptureStdout();
  EXPECT_THROW(script::bind::Call(f, 1), script::Error);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("ERROR: test:1: x"), std::string::npos);
  // The state works on, with its stack as before.
  EXPECT_EQ(lua_gettop(L), top);
  EXPECT_EQ(script::bind::CallGlobalInt(L, "seven", 2.5f), 10);  // 9.5 rounds to even
  lua_getglobal(L, "seven");
  LuaRef g(L, -1);
  lua_pop(L, 1);
  EXPECT_EQ(script::bind::CallInt(g, 1), 8);
  EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(HostTest, ValueTakenInsideACoroutineOutlivesItsThread) {
  static LuaRef kept;
  script::bind::Function(L, "Keep", [](LuaRef f) { kept = f; });
  // The function closes over a local of the coroutine (an upvalue open on the
  // thread's stack) and is kept while the coroutine is suspended.
  ASSERT_EQ(Run("weak = setmetatable({}, { __mode = 'v' })\n"
                "local co = coroutine.create(function()\n"
                "  local factor = 2\n"
                "  Keep(function(n) return n * factor end)\n"
                "  coroutine.yield()\n"
                "end)\n"
                "weak.co = co\n"
                "assert(coroutine.resume(co))\n"),
            "");
  lua_gc(L, LUA_GCCOLLECT, 0);
  ASSERT_EQ(Run("assert(weak.co == nil)"), "");  // the thread is gone
  EXPECT_EQ(kept.state(), L);  // not the freed thread (unseen by the sanitizer inside Lua)
  const LuaRef copy = kept;    // copied and released through the main thread
  kept = LuaRef();
  EXPECT_EQ(script::bind::CallInt(copy, 21), 42);
}

TEST_F(HostTest, ResumeYieldsAndFails) {
  ASSERT_EQ(Run("function body(n) local v = coroutine.yield(n + 1); error('stop ' .. v, 0) end"),
            "");
  lua_State* t = lua_newthread(L);
  lua_getglobal(t, "body");
  lua_pushnumber(t, 1);
  ASSERT_EQ(script::bind::Resume(t, 1), 1);
  EXPECT_EQ(lua_tonumber(t, -1), 2);
  lua_pop(t, 1);
  lua_pushnumber(t, 9);
  try {
    script::bind::Resume(t, 1);
    ADD_FAILURE();
  } catch (const script::Error& e) {
    EXPECT_STREQ(e.what(), "stop 9");
  }
  lua_pop(L, 1);
}

// Reads and writes of globals and fields run a script's metamethods inside a
// protected call: their errors are reported like failing calls and thrown as
// script::Error, the stack stays as it was and the state works on.
TEST_F(HostTest, LookUpsAndStoresThroughRaisingMetamethodsAreReported) {
  ASSERT_EQ(Run("function Keep() return 5 end\n"
                "guarded = setmetatable({}, { __index = function(t, k) error('no field ' .. k, 2) "
                "end })\n"
                "setmetatable(_G, {\n"
                "  __index = function(t, k) error('undefined ' .. k, 2) end,\n"
                "  __newindex = function(t, k, v) error('read only ' .. k, 2) end,\n"
                "})\n"),
            "");
  const int top = lua_gettop(L);
  struct Case {
    const char* name;
    std::function<void()> act;
    const char* message;
    int kept = 0;  // values the case itself pushed before the failing step
  };
  const Case cases[] = {
      {"form A", [&] { script::bind::CallGlobal(L, "Init"); }, "undefined Init"},
      {"form A with a result", [&] { script::bind::CallGlobalInt(L, "Button", 1); },
       "undefined Button"},
      {"global read", [&] { script::bind::PushGlobal(L, "Absent"); }, "undefined Absent"},
      {"field read",
       [&] {
         lua_getglobal(L, "guarded");  // present: read raw
         script::bind::PushField(L, -1, "update");
       },
       "no field update", 1},
      {"global write",
       [&] {
         lua_pushnumber(L, 1);
         script::bind::SetGlobal(L, "player");
       },
       "read only player"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lua_settop(L, top);
    const HostFailure f = CatchHostFailure(c.act);
    EXPECT_EQ(f.thrown.rfind(std::string("ERROR: ") + c.message + "\n\nBacktrace:\n", 0), 0u)
        << f.thrown;
    EXPECT_EQ(f.out, f.thrown + "\n");
    EXPECT_EQ(lua_gettop(L), top + c.kept);
  }
  lua_settop(L, top);
  // Present names never reach the metamethods; the state works on.
  EXPECT_EQ(script::bind::CallGlobalInt(L, "Keep"), 5);
  EXPECT_EQ(lua_gettop(L), top);
  EXPECT_EQ(Run("rawset(_G, 'late', 1); assert(late == 1)"), "");
}

// The script heap refuses only growth past its ceiling: freeing and
// shrinking always succeed, also over a lowered ceiling, and it counts what
// is in use.
TEST(ScriptHeapTest, RefusesOnlyGrowthPastItsCeiling) {
  EXPECT_EQ(script::ScriptHeap::kLimit, size_t{64} << 20);
  script::ScriptHeap heap;
  heap.set_limit(1000);
  auto alloc = [&heap](void* p, size_t from, size_t to) {
    return script::ScriptHeap::Alloc(&heap, p, from, to);
  };
  void* a = alloc(nullptr, 0, 600);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(alloc(nullptr, 0, 401), nullptr);
  EXPECT_EQ(heap.used(), 600u);
  a = alloc(a, 600, 1000);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(alloc(a, 1000, 1001), nullptr);  // the block stays as it was
  EXPECT_EQ(heap.used(), 1000u);
  heap.set_limit(50);
  a = alloc(a, 1000, 100);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(alloc(a, 100, 101), nullptr);
  EXPECT_EQ(heap.used(), 100u);
  EXPECT_EQ(alloc(a, 100, 0), nullptr);
  EXPECT_EQ(heap.used(), 0u);
}

// A state on a full script heap: each of the program's ways into it fails as
// a reported Lua error ("not enough memory"), the stack as it was, and never
// reaches the panic function; once memory is freed, all work again.
TEST(ScriptHeapTest, FullHeapFailsEveryCallAsAReportedError) {
  script::ScriptHeap heap;
  lua_State* L = lua_newstate(&script::ScriptHeap::Alloc, &heap);
  lua_atpanic(L, [](lua_State* S) -> int {
    std::fprintf(stderr, "panic: %s\n", lua_tostring(S, -1));
    std::abort();
  });
  luaL_openlibs(L);
  script::bind::SetMessageHandler(L, &script::Script::ErrorHandler);
  // Fill takes the heap in small steps, so that hardly a byte is left.
  ASSERT_EQ(luaL_dostring(L,
                          "function Twice(n) return n * 2 end\n"
                          "function Fill() while true do hog = {hog} end end"),
            0);
  LuaRef twice = [&] {
    lua_getglobal(L, "Twice");
    LuaRef f(L, -1);
    lua_pop(L, 1);
    return f;
  }();
  heap.set_limit(heap.used() + (256 << 10));
  ASSERT_EQ(luaL_loadstring(L, "Fill()"), 0);
  ASSERT_EQ(lua_pcall(L, 0, 0, 0), LUA_ERRMEM);
  lua_pop(L, 1);
  const int top = lua_gettop(L);
  const std::string unique(4096, 'u');  // never seen by the state: pushing it allocates
  const struct {
    const char* name;
    std::function<void()> act;
  } cases[] = {
      {"global read", [&] { script::bind::PushGlobal(L, unique.c_str()); }},
      {"field read",
       [&] {
         lua_getglobal(L, "hog");
         script::bind::PushField(L, -1, unique.c_str());
       }},
      {"global write",
       [&] {
         lua_pushnumber(L, 1);
         script::bind::SetGlobal(L, unique.c_str());
       }},
      {"form A", [&] { script::bind::CallGlobal(L, "Fill"); }},
      {"form B", [&] { script::bind::Call(twice, std::string(unique)); }},
      {"protected work",
       [&] {
         script::bind::ProtectedWork(L, 0, 1, [](lua_State* S) { lua_newuserdata(S, 1 << 20); });
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lua_settop(L, top);
    const HostFailure f = CatchHostFailure(c.act);
    EXPECT_EQ(f.thrown, "not enough memory");
    EXPECT_EQ(f.out.rfind("ERROR: not enough memory\n\nBacktrace:\n", 0), 0u) << f.out;
    EXPECT_LE(lua_gettop(L), top + 1);  // at most the table the case pushed
  }
  lua_settop(L, top);
  lua_pushnil(L);
  lua_setglobal(L, "hog");  // an existing key: nothing to allocate
  lua_gc(L, LUA_GCCOLLECT, 0);
  EXPECT_EQ(script::bind::CallInt(twice, 21), 42);
  twice.Reset();
  lua_close(L);
}

// A bare state on a script heap with the host's message handler and memory
// recovery, and a ceiling `room` bytes above what it uses.
struct RecoveringState {
  explicit RecoveringState(size_t room) {
    L = lua_newstate(&script::ScriptHeap::Alloc, &heap);
    lua_atpanic(L, [](lua_State* S) -> int {
      std::fprintf(stderr, "panic: %s\n", lua_tostring(S, -1));
      std::abort();
    });
    luaL_openlibs(L);
    script::bind::SetMessageHandler(L, &script::Script::ErrorHandler);
    script::bind::SetAfterCall(L, &script::ScriptHeap::Recover);
    EXPECT_EQ(luaL_dostring(L,
                            "function Garbage() local t = {} for i = 1, 1e9 do\n"
                            "  t[i] = string.rep('g', 65536) .. i end end\n"
                            "function Caught() assert(not pcall(Garbage)) end\n"
                            "function Keep() while true do kept = {kept} end end\n"
                            "function Probe() local t = {} for i = 1, 100 do t[i] = {i} end end\n"
                            "function Marks() marks = setmetatable({{}}, {__mode = 'v'}) end\n"
                            "function Marked() assert(marks[1]) end"),
              0);
    lua_gc(L, LUA_GCCOLLECT, 0);
    heap.set_limit(heap.used() + room);
  }
  ~RecoveringState() { lua_close(L); }
  // Form A; false when it failed (reported).
  bool Call(const char* name) {
    testing::internal::CaptureStdout();
    bool ok = true;
    try {
      script::bind::CallGlobal(L, name);
    } catch (const script::Error&) {
      ok = false;
    }
    testing::internal::GetCapturedStdout();
    return ok;
  }

  script::ScriptHeap heap;
  lua_State* L = nullptr;
};

// What a call filled the heap with and let go of comes back as the call ends,
// whether it failed or caught the failure itself: the next call runs. Below
// the ceiling no call is followed by a collection.
TEST(ScriptHeapTest, WhatACallLetGoOfAtTheCeilingIsCollectedAsItEnds) {
  RecoveringState state(4 << 20);
  ASSERT_TRUE(state.Call("Marks"));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(state.Call("Probe"));
  EXPECT_TRUE(state.Call("Marked")) << "collected below the ceiling";
  const size_t base = state.heap.used();
  for (const char* fill : {"Garbage", "Caught"}) {
    SCOPED_TRACE(fill);
    EXPECT_EQ(state.Call(fill), std::string(fill) == "Caught");
    EXPECT_LT(state.heap.used(), base + (1 << 20));
    EXPECT_TRUE(state.Call("Probe"));
  }
}

// What a call keeps fills the heap for good: every call that needs memory
// fails, and collecting after each would free next to nothing, so the
// collections come after ever longer runs of failing calls, at most 64.
// Once the script lets go, one of them frees the heap within that many calls.
TEST(ScriptHeapTest, AHeapKeptFullIsCollectedLessOftenAndComesBackOnceLetGo) {
  RecoveringState state(1 << 20);
  lua_State* L = state.L;
  EXPECT_FALSE(state.Call("Keep"));
  // Room for what each failing call leaves behind (too little to count as
  // freed), so that a collection shows in the heap's use.
  for (int i = 0; i < 64; ++i) {
    lua_getglobal(L, "kept");
    lua_rawgeti(L, -1, 1);
    lua_setglobal(L, "kept");
    lua_pop(L, 1);
  }
  lua_gc(L, LUA_GCCOLLECT, 0);
  const size_t kept = state.heap.used();
  int collections = 0;
  for (int i = 0; i < 300; ++i) {
    ASSERT_FALSE(state.Call("Probe")) << i;
    if (state.heap.used() < kept + 1024) ++collections;
  }
  EXPECT_GE(collections, 4);
  EXPECT_LE(collections, 300 / 16);
  lua_pushnil(L);
  lua_setglobal(L, "kept");  // an existing global: nothing to allocate
  int failed = 0;
  while (!state.Call("Probe") && failed <= script::ScriptHeap::kMaxWait) ++failed;
  EXPECT_LE(failed, script::ScriptHeap::kMaxWait);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(state.Call("Probe"));
}

TEST(ScriptHost, MacroGlobals) {
  auto& host = script::Script::Instance();
  host.Init(script::ApiHooks{});
  lua_State* L = host.state();
  const char* code =
      "assert(repl_from[1] == '@SLEEP%((.+)%)' and repl_from[2] == '@SLEEP')\n"
      "local loop = repl('  @SLEEP(3)')\n"
      "assert(loop == '  for ii = 1, 3 do\\n' .. repl_to[2] .. '\\nend', loop)\n"
      "assert(repl('@SLEEP') == repl_to[2])\n"
      "assert(repl('x = 1') == 'x = 1')\n"
      // The expanded text runs: a wait returns 1 when told to stop.
      "local src = 'return function(b) ' .. repl('@SLEEP(2)') .. ' return 0 end'\n"
      "local f = loadstring(src)()\n"
      "local yields = 0\n"
      "coyield = function() yields = yields + 1; return false end\n"
      "assert(f({ nextupdate = '' }) == 0 and yields == 2)\n"
      "assert(f({ nextupdate = 'next' }) == 1 and yields == 3)\n";
  EXPECT_EQ(luaL_dostring(L, code), 0) << lua_tostring(L, -1);
  lua_settop(L, 1);
}

// A failing chunk leaves one line on standard output: the file it came from
// and the Lua message, with the chunk name and line.
TEST(ScriptHost, RunChunkReportsTheLuaMessageOfAFailure) {
  auto& host = script::Script::Instance();
  host.Init(script::ApiHooks{});
  struct Case {
    const char* name;
    const char* code;
    const char* origin;
    const char* report;
  };
  const Case cases[] = {
      {"syntax error", "x = 1\nRegisterSoundSetting(1, \n", "motion_bin_04.lua",
       "Script::RunChunk - motion_bin_04.lua: [string \"chunknamea\"]:3: "
       "unexpected symbol near '<eof>'\n"},
      {"runtime error", "local a = 1\nerror('broken registry')\n", "motion_bin_01.lua",
       "Script::RunChunk - motion_bin_01.lua: [string \"chunknamea\"]:2: broken registry\n"},
      {"error value that is no string", "error({})\n", "motion_bin_00.lua",
       "Script::RunChunk - motion_bin_00.lua: (error object is a table value)\n"},
      {"no origin", "error('x')\n", nullptr, "Script::RunChunk - [string \"chunknamea\"]:1: x\n"},
      {"success", "local a = 1\n", "motion_bin_02.lua", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStdout();
    const bool ran = host.RunChunk(c.code, std::strlen(c.code), "chunknamea", c.origin);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.report);
    EXPECT_EQ(ran, *c.report == '\0');
  }
}

// A bound call that fails on an error of the scripts it called back raises
// that error's report, which names its own positions: the chunk's line adds
// none of the call's.
TEST(ScriptHost, RunChunkAddsNoPositionToAnErrorThatNamesOne) {
  auto& host = script::Script::Instance();
  host.Init(script::ApiHooks{});
  // The host lives as long as the process: registered once, however often
  // the test runs.
  lua_getglobal(host.state(), "CallBoomBack");
  if (lua_isnil(host.state(), -1)) {
    script::bind::Function(host.state(), "CallBoomBack",
                           [] { script::Script::Instance().CallGlobal("Boom"); });
  }
  lua_pop(host.state(), 1);
  const char* code = "function Boom() error('boom') end\n\nCallBoomBack()\n";
  testing::internal::CaptureStdout();
  EXPECT_FALSE(host.RunChunk(code, std::strlen(code), "chunknamea", "motion_bin_03.lua"));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("\nScript::RunChunk - motion_bin_03.lua: ERROR: [string \"chunknamea\"]:1: "
                     "boom\n"),
            std::string::npos)
      << out;
}

TEST(ScriptHost, DoFileReportsAndGoesOn) {
  auto& host = script::Script::Instance();
  host.Init(script::ApiHooks{});
  const TempWorkDir workDir("script_dofile");
  std::filesystem::remove("key.cfg");
  testing::internal::CaptureStdout();
  host.DoFile();
  const std::string missing = testing::internal::GetCapturedStdout();
  EXPECT_EQ(missing.rfind("Script::DoFile - luaL_dofile: ", 0), 0u);
  EXPECT_EQ(std::count(missing.begin(), missing.end(), '\n'), 1);
  std::ofstream("key.cfg") << "PadId = = 1\n";
  testing::internal::CaptureStdout();
  host.DoFile();
  EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("Script::DoFile - luaL_dofile: ", 0), 0u);
  std::ofstream("key.cfg") << "PadId = 2\nButton1 = 5\n";
  testing::internal::CaptureStdout();
  host.DoFile();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  lua_State* L = host.state();
  lua_settop(L, 1);
  lua_getglobal(L, "PadId");
  EXPECT_EQ(lua_tonumber(L, -1), 2);
  lua_settop(L, 1);

  // Something other than a file in its place fails like a missing file, at
  // once, and leaves the stack as it was.
  const int top = lua_gettop(L);
  const struct {
    const char* name;
    void (*make)();
    const char* line;
  } others[] = {
      {"directory", [] { std::filesystem::create_directory("key.cfg"); },
       "Script::DoFile - luaL_dofile: cannot read key.cfg: Is a directory\n"},
      {"FIFO", [] { ASSERT_EQ(mkfifo("key.cfg", 0666), 0); },
       "Script::DoFile - luaL_dofile: cannot read key.cfg: not a regular file\n"},
      {"returns values", [] { std::ofstream("key.cfg") << "return 1, 2, 3\n"; }, ""},
  };
  for (const auto& c : others) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all("key.cfg");
    c.make();
    testing::internal::CaptureStdout();
    host.DoFile();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
    EXPECT_EQ(lua_gettop(L), top);
  }
}

}  // namespace
