// The real program with a script that fills the script heap. What it keeps
// makes every later call into the scripts fail as a reported Lua error, the
// idle title still plays its demonstration, and the run ends through its
// normal shut-down with its records saved; nothing reaches Lua's panic. What
// it lets go of comes back at once: the demonstration plays as if nothing
// had been filled.
#include <gtest/gtest.h>

#include <string>

#include "core/achievement_file.h"
#include "program_fixture.h"
#include "stage_pack.h"

namespace {

using e2e::ReadFile;

TEST(ScriptHeapRun, AScriptFillingTheHeapIsReportedAndTheRunEndsNormally) {
  // Appended to the last chunk: Init does the sample pack's work, unlocks
  // achievement 7 and then takes the heap in small steps, keeping it all.
  stage_pack::PackOverlay overlay;
  overlay.chunk =
      "local SampleInit = Init\n"
      "function Init()\n"
      "  SampleInit()\n"
      "  UnlockAcv(7)\n"
      "  while true do hog = {hog} end\n"
      "end\n";
  const stage_pack::TestBinDir bin({}, "", overlay);
  const std::string dir = bin.path() + "/";
  // The tutorial demonstration starts near frame 1320 of the idle title.
  const e2e::Result run =
      e2e::Run(dir, {"QV_UNTHROTTLED=1", "QV_MAX_FRAMES=1500", "QV_STATE_HASH=hashes.txt"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err.find("PANIC"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("ERROR: not enough memory\n\nBacktrace:\n"), std::string::npos);
  const std::string log = ReadFile(dir + "hashes.txt");
  EXPECT_NE(log.find("\nscenes 2\n"), std::string::npos) << "no demonstration played";
  EXPECT_NE(log.find("\n100 "), std::string::npos) << "the demonstration stopped early";
  const AcvContent states = DecodeAcvFile(ReadFile(dir + "acv.dat"), 220);
  EXPECT_EQ(states.damage, "");
  ASSERT_EQ(states.content.size(), 220u);
  EXPECT_EQ(states.content[7 * 4], 1);
}

// Init fills the heap to its last bytes with what it lets go of, catching
// the failures; the idle title's demonstration then plays frame for frame as
// it does without, with no error.
TEST(ScriptHeapRun, AScriptThatFillsTheHeapAndLetsGoChangesNothing) {
  stage_pack::PackOverlay overlay;
  overlay.chunk =
      "local SampleInit = Init\n"
      "function Init()\n"
      "  SampleInit()\n"
      "  print_('filling')\n"
      "  assert(not pcall(function()\n"
      "    local t = {}\n"
      "    for i = 1, 1e9 do t[i] = string.rep('x', 1048576) .. i end\n"
      "  end))\n"
      "  assert(not pcall(function() local t = {} while true do t = {t} end end))\n"
      "end\n";
  std::string logs[2];
  for (int filling = 0; filling < 2; ++filling) {
    SCOPED_TRACE(filling == 1 ? "filling" : "as composed");
    const stage_pack::TestBinDir bin({}, "", filling == 1 ? overlay : stage_pack::PackOverlay{});
    const std::string dir = bin.path() + "/";
    const e2e::Result run =
        e2e::Run(dir, {"QV_UNTHROTTLED=1", "QV_MAX_FRAMES=1500", "QV_STATE_HASH=hashes.txt"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.find("ERROR"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("filling") != std::string::npos, filling == 1) << run.out;
    logs[filling] = ReadFile(dir + "hashes.txt");
  }
  EXPECT_NE(logs[0].find("\n100 "), std::string::npos) << "the demonstration stopped early";
  EXPECT_EQ(logs[1], logs[0]);
}

}  // namespace
