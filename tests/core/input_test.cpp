// The live input's bindings on the controller, its four button states, the
// key configuration taken from the scripts, "key.cfg" and the key names.
#include "core/input.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/game.h"
#include "fake_engine.h"
#include "script/script.h"
#include "support/read_file.h"
#include "temp_dir.h"

namespace {

// A controller that keeps its bindings and answers states the test sets.
class BindingController final : public Selene::IController {
 public:
  // Reference counting does nothing here: the controller lives in the fixture and is never freed
  // through these calls.
  int32_t AddRef() override { return 1; }
  int32_t Release() override { return 1; }
  // Bindings are kept as (button, code) pairs in a set, so binding a pair twice keeps one entry
  // and unbinding a pair that is not held changes nothing.
  void BindPad(int32_t button, int32_t code) override { pads.insert({button, code}); }
  void UnbindPad(int32_t button, int32_t code) override { pads.erase({button, code}); }
  void BindKey(int32_t button, int32_t code) override { keys.insert({button, code}); }
  void UnbindKey(int32_t button, int32_t code) override { keys.erase({button, code}); }
  // A button the test gave no state reads as free.
  Selene::eInputState GetState(int32_t button) override {
    const auto it = states.find(button);
    return it != states.end() ? it->second : Selene::BUTTON_STATE_FREE;
  }
  void SetRepeat(int32_t, int32_t) override {}

  std::set<std::pair<int32_t, int32_t>> pads, keys;  // (button, code)
  std::map<int32_t, Selene::eInputState> states;
};

using Bindings = std::set<std::pair<int32_t, int32_t>>;

// The fixed directions, always bound besides the maps.
const Bindings kDirectionKeys{{16, 200}, {17, 208}, {18, 203}, {19, 205}};
// Buttons 16 to 19 and their pad codes; the tests add them to every expected pad set, since
// loading binds them besides padBindings.
const Bindings kDirectionPads{{16, 40}, {17, 41}, {18, 32}, {19, 33}};

// Takes the map's pairs by value and adds the fixed directions, giving the whole set the
// controller should hold after a load.
Bindings WithDirections(Bindings bindings, const Bindings& directions) {
  bindings.insert(directions.begin(), directions.end());
  return bindings;
}

// Turns a button-to-code map into the (button, code) set the controller keeps, so the two can be
// compared directly.
Bindings Pairs(const std::map<int32_t, int32_t>& map) { return {map.begin(), map.end()}; }

// The game's controller is a BindingController, the joystick count comes from
// the fake engine and the scripts run in the real Lua state, inside a
// directory of the test's own for "key.cfg".
class InputTest : public ::testing::Test {
 protected:
  // Order matters: the Lua state is set up before any test runs a chunk, the engine core comes
  // from the fake library, and the work directory is entered last so "key.cfg" is read and written
  // in a fresh directory.
  void SetUp() override {
    script::Script::Instance().Init(script::ApiHooks{});
    library = engine.Library();
    library->Load();
    Game::Instance().engineCore = library->FindCreateCore()();
    Game::Instance().controller = &controller;
    workDir_.emplace("input_test");
  }
  void TearDown() override {
    // The Lua state is one instance shared by all tests, so the functions and globals a test
    // defines are cleared here or the next test would find them.
    Lua("GetPadId, GetKeyConfig, GetKBConfig, PadId = nil, nil, nil, nil\n"
        "for i = 1, 10 do _G['Button' .. i], _G['KB' .. i] = nil, nil end");
    Game::Instance().controller = nullptr;
    Game::Instance().engineCore->Release();
    Game::Instance().engineCore = nullptr;
    workDir_.reset();
  }

  // On a failing chunk the failure is recorded and only this helper returns; the calling test goes
  // on.
  static void Lua(const std::string& source) {
    ASSERT_TRUE(script::Script::Instance().RunChunk(source.data(), source.size(), "=test"))
        << source;
  }
  // LoadConfig with standard output captured into `out`.
  void Load(Input& input) {
    testing::internal::CaptureStdout();
    // The joystick count passed here is the one the fake engine reports, which the tests set
    // through engine.joystickCount.
    input.LoadConfig(&controller, Game::Instance().JoystickCount());
    out = testing::internal::GetCapturedStdout();
  }

  fake::Engine engine;
  std::unique_ptr<EngineLibrary> library;
  BindingController controller;
  std::optional<TempWorkDir> workDir_;
  std::string out;
  bool refusedAtStart = false;  // no "key.cfg" refused at start-up to set aside
};

// Every answer asks to keep (a negative pad button, key 0), so the constructor's defaults are
// bound: keys 44, 45, 46, 44, 45, 30, 31, 32, 16, 17 and pad buttons 0, 1, 2, 0, 1, 2, 3, 4, 5, 6
// for buttons 0 to 9.
TEST_F(InputTest, LoadConfigBindsTheDefaultsAndTheFixedDirections) {
  Lua("function GetPadId() return 0 end\n"
      "function GetKeyConfig(i) return -1 end\n"
      "function GetKBConfig(i) return 0 end");
  Input input;
  EXPECT_TRUE(controller.keys.empty()) << "construction binds nothing";
  Load(input);
  EXPECT_EQ(out, "");
  const std::set<std::pair<int32_t, int32_t>> keys{
      {0, 44}, {1, 45}, {2, 46}, {3, 44},   {4, 45},   {5, 30},   {6, 31},
      {7, 32}, {8, 16}, {9, 17}, {16, 200}, {17, 208}, {18, 203}, {19, 205}};
  const std::set<std::pair<int32_t, int32_t>> pads{{0, 0},   {1, 1},   {2, 2},   {3, 0},  {4, 1},
                                                   {5, 2},   {6, 3},   {7, 4},   {8, 5},  {9, 6},
                                                   {16, 40}, {17, 41}, {18, 32}, {19, 33}};
  EXPECT_EQ(controller.keys, keys);
  EXPECT_EQ(controller.pads, pads);
  // Applying again leaves the same bindings.
  Load(input);
  EXPECT_EQ(controller.keys, keys);
  EXPECT_EQ(controller.pads, pads);
}

// Buttons 0 to 2 get push, pull and hold; button 3 has no state set and must read as free, so each
// row has exactly one true.
TEST_F(InputTest, EachButtonIsInExactlyOneState) {
  Input input(&controller);
  controller.states = {{0, Selene::BUTTON_STATE_PUSH},
                       {1, Selene::BUTTON_STATE_PULL},
                       {2, Selene::BUTTON_STATE_HOLD}};
  const std::vector<std::vector<bool>> expected = {{true, false, false, false},
                                                   {false, true, false, false},
                                                   {false, false, true, false},
                                                   {false, false, false, true}};
  for (int32_t b = 0; b < 4; ++b) {
    const std::vector<bool> got = {input.IsPush(b), input.IsPull(b), input.IsHold(b),
                                   input.IsFree(b)};
    EXPECT_EQ(got, expected[static_cast<size_t>(b)]) << "button " << b;
  }

  // Built without a controller, an Input reads every button as free and none as pushed.
  Input without;
  EXPECT_TRUE(without.IsFree(0));
  EXPECT_FALSE(without.IsPush(0));
}

TEST_F(InputTest, ScriptBindingsReplaceOnlyWhereTheyDoNotAskToKeep) {
  // Pad buttons: a negative value keeps, 0 binds pad button 0. Keys: 0 keeps.
  Lua("local pads = { -1, 0, 9, -7, 31, 0, -1, 12, 13, -1 }\n"
      "local keys = { 0, 57, 0, 28, 0, 44, 200, 0, 1, 0 }\n"
      "function GetPadId() return 0 end\n"
      "function GetKeyConfig(i) return pads[i] end\n"
      "function GetKBConfig(i) return keys[i] end");
  Input input;
  Load(input);
  // Traced from the tables: button 0's pad -1 keeps default 0, button 3's -7 keeps 0, button 6's
  // -1 keeps 3; button 1's key 57 replaces 45, button 2's 0 keeps 46.
  const std::map<int32_t, int32_t> pads{{0, 0}, {1, 0}, {2, 9},  {3, 0},  {4, 31},
                                        {5, 0}, {6, 3}, {7, 12}, {8, 13}, {9, 6}};
  const std::map<int32_t, int32_t> keys{{0, 44}, {1, 57},  {2, 46}, {3, 28}, {4, 45},
                                        {5, 44}, {6, 200}, {7, 32}, {8, 1},  {9, 17}};
  EXPECT_EQ(input.padBindings, pads);
  EXPECT_EQ(input.keyBindings, keys);
  // The old values were unbound: each button has its map's one pad button and
  // key, and the directions are still there.
  EXPECT_EQ(controller.pads, WithDirections(Pairs(pads), kDirectionPads));
  EXPECT_EQ(controller.keys, WithDirections(Pairs(keys), kDirectionKeys));
  EXPECT_EQ(out, "");
}

// Only an answer that is a number at least 0 and below the joystick count is taken; errors,
// strings, 1 with one joystick and any answer with none all give 0.
TEST_F(InputTest, PadIdFallsBackToZeroUnlessBelowTheJoystickCount) {
  struct Case {
    int32_t joysticks;
    const char* answer;  // GetPadId's body
    int32_t expected;
  };
  const Case cases[] = {
      {0, "return 0", 0}, {0, "return 1", 0}, {0, "return 3", 0},        {2, "return 1", 1},
      {2, "return 2", 0}, {1, "return 1", 0}, {2, "error('no pad')", 0}, {2, "return 'one'", 0},
  };
  for (const Case& c : cases) {
    engine.joystickCount = c.joysticks;
    Lua(std::string("function GetPadId() ") + c.answer + " end");
    Input input;
    // Set to 1 first, so a fallback shows as a change to 0 rather than a value left over.
    input.padId = 1;
    Load(input);
    EXPECT_EQ(input.padId, c.expected) << c.joysticks << " joysticks, " << c.answer;
  }
}

TEST_F(InputTest, FailingScriptFunctionsKeepTheBindingsAndAreReported) {
  struct Case {
    const char* scripts;
    int32_t reports;  // "ERROR: " reports on standard output
    int32_t ignored;  // lines about answers that are no numbers
  };
  // 21 calls per load: GetPadId once, then GetKeyConfig and GetKBConfig for buttons 1 to 10.
  const Case cases[] = {
      {"", 21, 0},  // none of the three functions exists
      {"function GetPadId() error('pad') end\n"
       "function GetKeyConfig(i) error('button ' .. i) end\n"
       "function GetKBConfig(i) error('key ' .. i) end",
       21, 0},
      // Answers that are no numbers fail without an error report, one line each.
      {"function GetPadId() return nil end\n"
       "function GetKeyConfig(i) return 'x' end\n"
       "function GetKBConfig(i) return {} end",
       0, 21},
      {"function GetPadId() end\n"
       "function GetKeyConfig(i) if i % 2 == 0 then error('even') end end\n"
       "function GetKBConfig(i) return true end",
       5, 16},
  };
  for (const Case& c : cases) {
    // The three functions are cleared first, so none from an earlier case answers in this one.
    Lua(std::string("GetPadId, GetKeyConfig, GetKBConfig = nil, nil, nil\n") + c.scripts);
    controller.pads.clear();
    controller.keys.clear();
    Input input;
    // The defaults are copied before loading; after a load where every call fails the maps must
    // still equal them.
    const std::map<int32_t, int32_t> pads = input.padBindings, keys = input.keyBindings;
    Load(input);
    EXPECT_EQ(input.padBindings, pads) << c.scripts;
    EXPECT_EQ(input.keyBindings, keys) << c.scripts;
    EXPECT_EQ(input.padId, 0);
    EXPECT_EQ(controller.pads, WithDirections(Pairs(pads), kDirectionPads));
    EXPECT_EQ(controller.keys, WithDirections(Pairs(keys), kDirectionKeys));
    int32_t reports = 0;
    // Each search starts one byte past the last hit, so every occurrence is counted once.
    for (size_t at = out.find("ERROR: "); at != std::string::npos;
         at = out.find("ERROR: ", at + 1)) {
      ++reports;
    }
    EXPECT_EQ(reports, c.reports) << c.scripts << "\n" << out;
    int32_t ignored = 0;
    for (size_t at = out.find("answered no number, ignored\n"); at != std::string::npos;
         at = out.find("answered no number, ignored\n", at + 1)) {
      ++ignored;
    }
    EXPECT_EQ(ignored, c.ignored) << c.scripts << "\n" << out;
  }
}

// Values of "key.cfg" as the scripts hand them back: codes out of range and
// answers that are no numbers keep the binding with one line each; fractions
// are rounded to the nearest integer, ties to even.
TEST_F(InputTest, BadKeyCfgValuesKeepTheBindingWithOneLineEach) {
  // Two joysticks make PadId 1 valid and 2 out of range.
  engine.joystickCount = 2;
  Lua("function GetPadId() return PadId end\n"
      "function GetKeyConfig(i) return _G['Button' .. i] end\n"
      "function GetKBConfig(i) return _G['KB' .. i] end");
  struct Case {
    const char* line;         // of "key.cfg"
    int32_t padId, pad, key;  // PadId, then button 1's pad button and key afterwards
    const char* report;       // expected standard output
  };
  const char* kNoNumberPad = "key configuration: GetKeyConfig(2) answered no number, ignored\n";
  const char* kNoNumberKey = "key configuration: GetKBConfig(2) answered no number, ignored\n";
  // Ties round to even: 2.5 gives 2, 3.5 gives 4, 56.5 gives 56, 57.5 gives 58; 31.6 rounds to 32,
  // out of range; -0.4 and 0.4 both round to 0, which binds pad button 0 but keeps the key; PadId
  // 1.5 rounds to 2, no such pad.
  const Case cases[] = {
      {"Button2 = 31", 0, 31, 45, ""},
      {"Button2 = 32", 0, 1, 45,
       "key configuration: GetKeyConfig(2) answered 32, not a pad button 0..31, ignored\n"},
      {"Button2 = -5", 0, 1, 45, ""},  // negative: keep, as asked
      {"Button2 = 2.5", 0, 2, 45, ""},
      {"Button2 = 3.5", 0, 4, 45, ""},
      {"Button2 = -0.4", 0, 0, 45, ""},  // rounds to 0, which binds pad button 0
      {"Button2 = 31.6", 0, 1, 45,
       "key configuration: GetKeyConfig(2) answered 32, not a pad button 0..31, ignored\n"},
      {"Button2 = 1e10", 0, 1, 45,
       "key configuration: GetKeyConfig(2) answered no 32-bit integer, not a pad button 0..31, "
       "ignored\n"},
      {"Button2 = 0/0", 0, 1, 45,
       "key configuration: GetKeyConfig(2) answered no 32-bit integer, not a pad button 0..31, "
       "ignored\n"},
      {"Button2 = '5'", 0, 1, 45, kNoNumberPad},
      {"Button2 = true", 0, 1, 45, kNoNumberPad},
      {"KB2 = 254", 0, 1, 254, ""},
      {"KB2 = 255", 0, 1, 45,
       "key configuration: GetKBConfig(2) answered 255, not a key code 0..254, ignored\n"},
      {"KB2 = -1", 0, 1, 45,
       "key configuration: GetKBConfig(2) answered -1, not a key code 0..254, ignored\n"},
      {"KB2 = 0.4", 0, 1, 45, ""},  // rounds to 0: keep
      {"KB2 = 56.5", 0, 1, 56, ""},
      {"KB2 = 57.5", 0, 1, 58, ""},
      {"KB2 = 'Z'", 0, 1, 45, kNoNumberKey},
      {"KB2 = {}", 0, 1, 45, kNoNumberKey},
      {"PadId = 1", 1, 1, 45, ""},
      {"PadId = 0.5", 0, 1, 45, ""},
      {"PadId = 1.5", 0, 1, 45, ""},  // 2: no such pad
      {"PadId = -1", 0, 1, 45, ""},
      {"Button2, KB2 = 99, 999", 0, 1, 45,
       "key configuration: GetKeyConfig(2) answered 99, not a pad button 0..31, ignored\n"
       "key configuration: GetKBConfig(2) answered 999, not a key code 0..254, ignored\n"},
  };
  for (const Case& c : cases) {
    // Each case starts from PadId 0 and every button asking to keep, so only the line in "key.cfg"
    // changes the outcome.
    Lua("PadId = 0\nfor i = 1, 10 do _G['Button' .. i], _G['KB' .. i] = -1, 0 end");
    // The line goes into "key.cfg" before DoFile, and the three functions then hand back the
    // globals it assigned.
    std::ofstream("key.cfg") << c.line << "\n";
    script::Script::Instance().DoFile();
    Input input;
    // Cleared after construction so only this load's bindings are compared, not the previous
    // case's.
    controller.pads.clear();
    controller.keys.clear();
    Load(input);
    EXPECT_EQ(out, c.report) << c.line;
    EXPECT_EQ(input.padId, c.padId) << c.line;
    // Index 1 of the maps is Button2 and KB2 in the script's numbering; its defaults are pad
    // button 1 and key 45.
    EXPECT_EQ(input.padBindings[1], c.pad) << c.line;
    EXPECT_EQ(input.keyBindings[1], c.key) << c.line;
    EXPECT_EQ(controller.pads, WithDirections(Pairs(input.padBindings), kDirectionPads)) << c.line;
    EXPECT_EQ(controller.keys, WithDirections(Pairs(input.keyBindings), kDirectionKeys)) << c.line;
  }
}

// The file is written whole: PadId, then Button1 to Button10 and KB1 to KB10 from map indexes 0 to
// 9 (padBindings[8] = 31 becomes Button9 = 31), with none of the fixed directions and nothing of
// the older content.
TEST_F(InputTest, KeyCfgHoldsThePadAndAllTenButtonsButNoDirections) {
  Input input;
  input.padId = 1;
  input.padBindings[8] = 31;
  input.keyBindings[9] = 211;
  std::ofstream("key.cfg") << "-- an older file, replaced\nPadId = 7\n";
  testing::internal::CaptureStdout();
  input.SaveKeyConfig(refusedAtStart);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(ReadFile("key.cfg"),
            "PadId = 1\n"
            "Button1 = 0\nButton2 = 1\nButton3 = 2\nButton4 = 0\nButton5 = 1\n"
            "Button6 = 2\nButton7 = 3\nButton8 = 4\nButton9 = 31\nButton10 = 6\n"
            "KB1 = 44\nKB2 = 45\nKB3 = 46\nKB4 = 44\nKB5 = 45\n"
            "KB6 = 30\nKB7 = 31\nKB8 = 32\nKB9 = 16\nKB10 = 211\n");
}

TEST_F(InputTest, AnUnwritableKeyCfgIsReportedAndTheBindingsStay) {
  // A directory at the file's path makes the write fail; the error goes to standard output only
  // and the maps stay as they were.
  ASSERT_EQ(mkdir("key.cfg", 0755), 0);  // a directory where the file should go
  Input input;
  input.padBindings[0] = 9;
  const std::map<int32_t, int32_t> pads = input.padBindings, keys = input.keyBindings;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  input.SaveKeyConfig(refusedAtStart);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "cannot write key.cfg: Is a directory\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(std::filesystem::is_directory("key.cfg"));
  EXPECT_EQ(input.padBindings, pads);
  EXPECT_EQ(input.keyBindings, keys);
}

// Round trip: bindings saved to "key.cfg" come back unchanged through DoFile and the script
// functions, printing nothing.
TEST_F(InputTest, SavedKeyCfgComesBackThroughTheScripts) {
  engine.joystickCount = 2;
  // The scripts hand back the globals that "key.cfg" assigns.
  Lua("function GetPadId() return PadId end\n"
      "function GetKeyConfig(i) return _G['Button' .. i] end\n"
      "function GetKBConfig(i) return _G['KB' .. i] end");
  Input saved;
  saved.padId = 1;
  saved.padBindings = {{0, 4}, {1, 5},  {2, 6}, {3, 7}, {4, 8},
                       {5, 9}, {6, 10}, {7, 0}, {8, 1}, {9, 2}};
  saved.keyBindings = {{0, 57}, {1, 28}, {2, 1},  {3, 44}, {4, 45},
                       {5, 46}, {6, 47}, {7, 48}, {8, 49}, {9, 211}};
  saved.SaveKeyConfig(refusedAtStart);

  Input loaded;
  testing::internal::CaptureStdout();
  script::Script::Instance().DoFile();
  loaded.LoadConfig(&controller, Game::Instance().JoystickCount());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(loaded.padId, 1);
  EXPECT_EQ(loaded.padBindings, saved.padBindings);
  EXPECT_EQ(loaded.keyBindings, saved.keyBindings);
  EXPECT_EQ(controller.pads, WithDirections(Pairs(saved.padBindings), kDirectionPads));
  EXPECT_EQ(controller.keys, WithDirections(Pairs(saved.keyBindings), kDirectionKeys));
}

TEST_F(InputTest, ConstructionFillsTheButtonListAndTheKeyNames) {
  Input input;
  // The ten configurable buttons are 0 to 9.
  EXPECT_EQ(ControllerButtonIds, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  const std::pair<int32_t, std::string> names[] = {
      {0, "DISABLE"},   {1, "ESC"},       {11, "0"},         {13, "EQ"},        {26, "\x81\x6f"},
      {39, "\x81\x47"}, {43, "\x81\x5f"}, {125, "\x81\x8f"}, {144, "\x81\x4f"}, {145, "\x81\x97"},
      {146, ":"},       {57, "SPC"},      {68, "F10"},       {83, "NUM."},      {126, "ABNT"},
      {205, "RIGHT"},   {221, "MENU"},    {84, " "},         {85, " "},         {89, " "},
      {202, " "},       {222, " "},       {254, " "},
  };
  // A name of one space marks a code without a name, both inside the table and, through KeyName,
  // for any code outside it.
  for (const auto& [code, name] : names) EXPECT_EQ(KeyNameTable[code], name) << "code " << code;
  int32_t named = 0;
  for (const char* name : KeyNameTable) named += std::string(name) != " " ? 1 : 0;
  // Codes whose name is not the single-space placeholder.
  EXPECT_EQ(named, 117);
  // Codes below 0 or above 254 are outside the table and KeyName gives the placeholder for them.
  for (const int32_t code : {-1, 255, 1000, INT32_MIN}) EXPECT_STREQ(KeyName(code), " ") << code;
  EXPECT_STREQ(KeyName(44), "Z");
  EXPECT_STREQ(KeyName(254), " ");
}

}  // namespace
