// The stop hook: a script that never returns is ended by a stop request, at
// the line it was running. A request cannot be taken back, so each case runs
// in a child process and reports on standard error.
#include "script/stop_hook.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <lua.hpp>
#include <string>

#include "platform/signals.h"
#include "script/script.h"

namespace {

// `stop()` in Lua: the program receives SIGTERM.
int Stop(lua_State*) {
  std::raise(SIGTERM);
  return 0;
}

// Runs `code` (chunk "case") in a fresh state with the hook and writes its
// outcome; a script the hook fails to end is killed by the alarm.
[[noreturn]] void RunInChild(const char* code) {
  alarm(20);
  platform::InstallStopHandlers();
  lua_State* L = luaL_newstate();
  script::InstallStopHook(L);
  luaL_openlibs(L);
  lua_register(L, "stop", &Stop);
  const int status =
      luaL_loadbuffer(L, code, std::strlen(code), "=case") != 0 ? 1 : lua_pcall(L, 0, 0, 0);
  std::fprintf(stderr, "status %d: %s\n", status, status != 0 ? lua_tostring(L, -1) : "");
  std::exit(0);
}

TEST(StopHookDeathTest, EndsAScriptThatNeverReturnsAtItsLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* name;
    const char* code;
    const char* outcome;
  };
  const Case cases[] = {
      // Without a request the hook lets a long script run to its end.
      {"no request", "local n = 0\nfor i = 1, 200000 do n = n + 1 end\nassert(n == 200000)\n",
       "status 0: \n"},
      {"main chunk", "stop()\nwhile true do end\n", "status 2: case:2: interrupted\n"},
      {"called function", "local function spin()\n  while true do end\nend\nstop()\nspin()\n",
       "status 2: case:2: interrupted\n"},
      {"coroutine",
       "local co = coroutine.create(function()\n  stop()\n  while true do end\nend)\n"
       "local ok, message = coroutine.resume(co)\nerror(message, 0)\n",
       "status 2: case:3: interrupted\n"},
      // The error is raised again at each check: catching it does not help.
      {"pcall in a loop", "stop()\nwhile true do\n  pcall(function() while true do end end)\nend\n",
       "status 2: case:3: interrupted\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(RunInChild(c.code), testing::ExitedWithCode(0), c.outcome);
  }
}

// The script host installs the hook on its state: a registry chunk that
// never returns ends, reported like any failing chunk.
TEST(StopHookDeathTest, TheScriptHostEndsItsChunks) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        alarm(20);
        dup2(2, 1);  // the host reports on standard output
        platform::InstallStopHandlers();
        script::Script& host = script::Script::Instance();
        host.Init(script::ApiHooks{});
        lua_register(host.state(), "stop", &Stop);
        const char* chunk = "stop()\nwhile true do end\n";
        const bool ran = host.RunChunk(chunk, std::strlen(chunk), "chunknamea", "spin.lua");
        std::printf("ran %d\n", ran ? 1 : 0);
        std::exit(0);
      },
      testing::ExitedWithCode(0),
      "Script::RunChunk - spin.lua: \\[string \"chunknamea\"\\]:2: interrupted\nran 0\n");
}

}  // namespace
