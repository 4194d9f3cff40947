// SIGTERM and SIGINT end the real program through its normal shut-down, from
// a script that never returns as well as from the idle frame loop, and the
// shut-down's clears end whatever the cleared actors' scripts do.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "program_fixture.h"

namespace {

using e2e::ProgramDir;
using std::chrono::seconds;

struct Case {
  const char* name;
  std::map<std::string, std::string> chunks;  // pack name -> Lua source
  const char* keyCfg;                         // null: no file
  const char* started;  // printed once the program is where the signal is meant to find it
  int signal;
  int secondSignal;         // sent shortly after the first; 0 for none
  const char* interrupted;  // the report of the script the signal ended; null for none
  bool achievementsSaved;   // whether the start-up got as far as loading them
};

TEST(ProgramSignals, EndTheProgramThroughItsShutDown) {
  const Case cases[] = {
      {"registry chunk that never returns",
       {{"motion_bin_00.lua", "print_('chunk started')\nwhile true do end\n"}},
       nullptr,
       "chunk started",
       SIGTERM,
       0,
       "Script::RunChunk - motion_bin_00.lua: [string \"chunknamea\"]:2: interrupted",
       false},
      {"Init that never returns",
       {{"motion_bin_02.lua",
         "function Init()\n  print_('Init started')\n  while true do end\nend\n"}},
       nullptr,
       "Init started",
       SIGINT,
       0,
       "ERROR: [string \"chunknamea\"]:3: interrupted",
       true},
      {"key.cfg that never returns",
       {},
       "print_('key.cfg started')\nwhile true do end\n",
       "key.cfg started",
       SIGTERM,
       0,
       "Script::DoFile - luaL_dofile: key.cfg:2: interrupted",
       false},
      {"title screen idle",
       {{"motion_bin_00.lua", "function Init() print_('Init done') end\n"}},
       nullptr,
       "Init done",
       SIGTERM,
       0,
       nullptr,
       true},
      // Each actor makes one more of its kind whenever it is resumed dead:
      // the shut-down's clear resumes no script once a stop is asked for.
      {"actors that spawn as they are cleared",
       {{"motion_bin_00.lua",
         "function Always(b)\n  while true do\n    if coroutine.yield(0) then\n"
         "      Create(2, 1024, -1, 'Always', 0, 0, 0, 0)\n    end\n  end\nend\n"
         "function Init()\n  for i = 1, 3 do Create(2, 1024, -1, 'Always', 0, 0, 0, 0) end\n"
         "  print_('Init done')\nend\n"}},
       nullptr,
       "Init done",
       SIGTERM,
       0,
       nullptr,
       true},
      {"title screen idle, signalled twice",
       {{"motion_bin_00.lua", "function Init() print_('Init done') end\n"}},
       nullptr,
       "Init done",
       SIGINT,
       SIGTERM,
       nullptr,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramDir dir;
    auto pack = e2e::FixturePack();
    for (const auto& [name, source] : c.chunks) {
      pack[name] = e2e::Bytes(source.begin(), source.end());
    }
    e2e::WriteZip(dir.path() + "stg0.spb", pack);
    if (c.keyCfg != nullptr) std::ofstream(dir.path() + "key.cfg") << c.keyCfg;

    ProgramDir::Background program(dir, {});
    ASSERT_TRUE(program.WaitForOutput(std::string(c.started) + "\n", seconds(20)))
        << program.result().out << program.result().err;
    // Frames run meanwhile on the title screen; a script stays where it is.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    program.Signal(c.signal);
    if (c.secondSignal != 0) {
      // Meant to find the shut-down under way (or the program gone already).
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      program.Signal(c.secondSignal);
    }
    ASSERT_TRUE(program.WaitForExit(seconds(20)));

    // The first signal handled is the one the program reports. Two signals
    // pending together may be handled in either order, on different threads.
    const ProgramDir::Result& run = program.result();
    const int handled = run.exitCode - 128;
    EXPECT_TRUE(handled == c.signal || (c.secondSignal != 0 && handled == c.secondSignal))
        << run.exitCode << "\n"
        << run.err;
    EXPECT_NE(run.out.find("\nshut down on signal " + std::to_string(handled) + "\n"),
              std::string::npos)
        << run.out;
    if (c.interrupted != nullptr) {
      EXPECT_NE(run.out.find(c.interrupted), std::string::npos) << run.out;
    }
    // A stop is no start-up failure: no box.
    EXPECT_EQ(run.err.find("(line "), std::string::npos) << run.err;
    EXPECT_EQ(dir.Exists("acv.dat"), c.achievementsSaved);
  }
}

}  // namespace
