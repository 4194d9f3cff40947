// Keyboard: scancode translation, key buffer, held state and the scripted
// keyboard of QV_INPUT_SCRIPT.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "input/keymap.h"
#include "input_test_support.h"

namespace input_test {
namespace {

using Selene::impl::KeyCodeFromScancode;

// Each row pairs an SDL scancode with the DirectInput code KeyCodeFromScancode must return. The
// last four rows require 0 for keys with no code and for SDL_NUM_SCANCODES, which lies one past
// SDL's range.
TEST(InputKeymap, TranslatesToDirectInputCodes) {
  const struct {
    SDL_Scancode scancode;
    int32_t code;
  } cases[] = {
      {SDL_SCANCODE_ESCAPE, 1},
      {SDL_SCANCODE_1, 2},
      {SDL_SCANCODE_0, 11},
      {SDL_SCANCODE_Q, 16},
      {SDL_SCANCODE_P, 25},
      {SDL_SCANCODE_RETURN, 28},
      {SDL_SCANCODE_LCTRL, 29},
      {SDL_SCANCODE_A, 30},
      {SDL_SCANCODE_S, 31},
      {SDL_SCANCODE_D, 32},
      {SDL_SCANCODE_L, 38},
      {SDL_SCANCODE_LSHIFT, 42},
      {SDL_SCANCODE_Z, 44},
      {SDL_SCANCODE_X, 45},
      {SDL_SCANCODE_C, 46},
      {SDL_SCANCODE_M, 50},
      {SDL_SCANCODE_RSHIFT, 54},
      {SDL_SCANCODE_LALT, 56},
      {SDL_SCANCODE_SPACE, 57},
      {SDL_SCANCODE_F1, 59},
      {SDL_SCANCODE_F10, 68},
      {SDL_SCANCODE_KP_7, 71},
      {SDL_SCANCODE_KP_MINUS, 74},
      {SDL_SCANCODE_KP_0, 82},
      {SDL_SCANCODE_KP_PERIOD, 83},
      {SDL_SCANCODE_F11, 87},
      {SDL_SCANCODE_F12, 88},
      {SDL_SCANCODE_KP_ENTER, 156},
      {SDL_SCANCODE_RCTRL, 157},
      {SDL_SCANCODE_KP_DIVIDE, 181},
      {SDL_SCANCODE_RALT, 184},
      {SDL_SCANCODE_PAUSE, 197},
      {SDL_SCANCODE_HOME, 199},
      {SDL_SCANCODE_UP, 200},
      {SDL_SCANCODE_PAGEUP, 201},
      {SDL_SCANCODE_LEFT, 203},
      {SDL_SCANCODE_RIGHT, 205},
      {SDL_SCANCODE_END, 207},
      {SDL_SCANCODE_DOWN, 208},
      {SDL_SCANCODE_PAGEDOWN, 209},
      {SDL_SCANCODE_INSERT, 210},
      {SDL_SCANCODE_DELETE, 211},
      {SDL_SCANCODE_LGUI, 219},
      {SDL_SCANCODE_APPLICATION, 221},
      // Keys without a DirectInput code, and values outside SDL's range.
      {SDL_SCANCODE_UNKNOWN, 0},
      {SDL_SCANCODE_F24, 0},
      {SDL_SCANCODE_KP_HEXADECIMAL, 0},
      {static_cast<SDL_Scancode>(SDL_NUM_SCANCODES), 0},
  };
  for (const auto& c : cases) {
    // The scancode's SDL name goes into the failure message, so a failing row names the key rather
    // than its number.
    EXPECT_EQ(KeyCodeFromScancode(c.scancode), c.code) << SDL_GetScancodeName(c.scancode);
  }
}

// SDL numbers the letters A..Z and then the digits 1..9 and 0 contiguously. The loop from
// SDL_SCANCODE_A to SDL_SCANCODE_0 therefore covers all 36 of them.
TEST(InputKeymap, EveryLetterAndDigitHasADistinctCode) {
  // seen is indexed by the returned code. The largest code in the table above is 221, so 256 slots
  // cover it.
  std::vector<bool> seen(256);
  for (int s = SDL_SCANCODE_A; s <= SDL_SCANCODE_0; ++s) {
    const int32_t code = KeyCodeFromScancode(static_cast<SDL_Scancode>(s));
    // ASSERT stops at a zero code, before it would be recorded in seen. A slot that is already set
    // means two keys share one code.
    ASSERT_GT(code, 0) << s;
    EXPECT_FALSE(seen[code]) << s;
    seen[code] = true;
  }
}

using InputKeyboard = InputTest;

// GetKeyBuffer is read until it returns 0, which ends the loop. Keys therefore come back in buffer
// order, and the buffer is empty afterwards.
std::vector<int32_t> DrainBuffer(Selene::IKeyboard* keyboard) {
  std::vector<int32_t> keys;
  for (int32_t key = keyboard->GetKeyBuffer(); key != 0; key = keyboard->GetKeyBuffer()) {
    keys.push_back(key);
  }
  return keys;
}

// The events reach the manager directly through InputHandleEvent, with no pump, and Update is the
// poll. The expected {44, 45, 1} traces as follows. Z is buffered once, because both the
// repeat-flagged down and the second down without an up are dropped. X follows. F24 maps to 0 and
// is skipped. Escape gives 1.
TEST_F(InputKeyboard, BufferHoldsKeyDownsSinceThePollInOrderWithoutAutoRepeat) {
  Selene::IKeyboard* keyboard = input->GetKeyboard();
  Down(SDL_SCANCODE_Z);
  Key(SDL_KEYDOWN, SDL_SCANCODE_Z, 1);  // OS auto-repeat
  Down(SDL_SCANCODE_X);
  Down(SDL_SCANCODE_Z);    // a second down without an up is a repeat as well
  Down(SDL_SCANCODE_F24);  // no code: ignored
  Down(SDL_SCANCODE_ESCAPE);
  input->Update();
  EXPECT_EQ(DrainBuffer(keyboard), (std::vector<int32_t>{44, 45, 1}));
  // A read after draining keeps returning 0 rather than repeating the last key.
  EXPECT_EQ(keyboard->GetKeyBuffer(), 0);
  EXPECT_TRUE(keyboard->GetKeyData(44));
  EXPECT_TRUE(keyboard->GetKeyData(45));

  // Unread keys do not survive the next poll; held keys are not re-buffered.
  Down(SDL_SCANCODE_C);
  // C is buffered by this poll but never read. The next poll drops it, so the drain below finds
  // nothing. Z and X, still held since the first poll, are not buffered again either.
  input->Update();
  Up(SDL_SCANCODE_C);
  input->Update();
  EXPECT_EQ(DrainBuffer(keyboard), std::vector<int32_t>{});
  // C went up before the second poll, so 46 is no longer held.
  EXPECT_FALSE(keyboard->GetKeyData(46));

  // Released and pressed again: buffered again.
  Up(SDL_SCANCODE_Z);
  // Z had stayed down since the first Down. The Up before this Down makes it a new press, not a
  // repeat, so 44 is buffered again.
  Down(SDL_SCANCODE_Z);
  input->Update();
  EXPECT_EQ(DrainBuffer(keyboard), std::vector<int32_t>{44});
}

TEST_F(InputKeyboard, HeldStateChangesOnlyAtThePollAndSeesShortTaps) {
  Selene::IKeyboard* keyboard = input->GetKeyboard();
  Down(SDL_SCANCODE_A);
  // The down event has arrived, but GetKeyData reports the state as of the last Update only.
  EXPECT_FALSE(keyboard->GetKeyData(30));  // not polled yet
  input->Update();
  EXPECT_TRUE(keyboard->GetKeyData(30));
  Up(SDL_SCANCODE_A);
  // The release is recorded, but held state changes only at the next Update.
  EXPECT_TRUE(keyboard->GetKeyData(30));
  input->Update();
  EXPECT_FALSE(keyboard->GetKeyData(30));

  // Down and up between two polls: held for one poll.
  Down(SDL_SCANCODE_S);
  // A press and a release both before one poll still show 31 held at that poll, so a short tap is
  // not lost. The following poll, with no new events, clears it.
  Up(SDL_SCANCODE_S);
  input->Update();
  EXPECT_TRUE(keyboard->GetKeyData(31));
  input->Update();
  EXPECT_FALSE(keyboard->GetKeyData(31));
}

TEST_F(InputKeyboard, CodesOutOfRangeAreNeverHeld) {
  Selene::IKeyboard* keyboard = input->GetKeyboard();
  // Every scancode is pressed, including SDL_SCANCODE_UNKNOWN and the keys that map to 0.
  for (int s = 0; s < SDL_NUM_SCANCODES; ++s) Down(static_cast<SDL_Scancode>(s));
  input->Update();
  EXPECT_TRUE(keyboard->GetKeyData(1));
  EXPECT_TRUE(keyboard->GetKeyData(211));
  // The test requires false for 0, for negative codes and for codes of 256 and above, even with
  // every mapped key down.
  for (int32_t code : {0, -1, 256, 1000, INT_MAX, INT_MIN}) {
    EXPECT_FALSE(keyboard->GetKeyData(code)) << code;
  }
  // The test passes only if this call, with a null manager and an empty event, returns.
  Selene::impl::InputHandleEvent(nullptr, SDL_Event{});
}

class InputScriptHook : public InputTest {
 protected:
  // The variable is cleared and the hooks are reloaded before the base TearDown. A manager created
  // by a later test then reads no script.
  void TearDown() override {
    unsetenv("QV_INPUT_SCRIPT");
    Selene::impl::ReloadHooks();
    std::filesystem::remove(path_);
    InputTest::TearDown();
  }

  // Writes the script, points the hook at it and restarts the manager.
  void UseScript(const char* text) {
    // The temporary stream is flushed and closed at the end of this statement, before ReloadHooks
    // and Start read the file.
    std::ofstream(path_) << text;
    setenv("QV_INPUT_SCRIPT", path_.c_str(), 1);
    Selene::impl::ReloadHooks();
    Start();
  }

  // The process id in the name keeps test processes running at once from sharing one script file.
  const std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                      ("qv_input_script_" + std::to_string(getpid()) + ".txt");
};

// In this script, lines that are blank, start with #, or do not parse are skipped. "5" with no
// codes releases every key. In "999, 30 ,-3,abc" only 30 is taken. Lines are ordered by frame, so
// "6 57" applies before 7, and frame 9's 200 is never reached in this test.
TEST_F(InputScriptHook, ScriptedKeysAreHeldFromTheirFrameUntilTheNextLine) {
  UseScript(
      "# comment line\n"
      "2 44,45\n"
      "4 44\n"
      "   \n"
      "5\n"
      "7 999, 30 ,-3,abc\n"  // only 30 is a key code
      "not a line\n"
      "6 57\n"  // out of order: sorted by frame
      "9 200\n");
  Selene::IKeyboard* keyboard = input->GetKeyboard();
  // Each row gives the keys held and the keys buffered at the poll of that frame. For example, at
  // frame 4 only 44 is held and nothing is buffered, because 44 stayed down from frame 2 and 45
  // was released. At frame 3, 44 and 45 are held with nothing buffered, since neither is a new
  // press.
  const struct {
    int64_t frame;
    std::vector<int32_t> held;
    std::vector<int32_t> buffered;
  } frames[] = {
      {1, {}, {}}, {2, {44, 45}, {44, 45}}, {3, {44, 45}, {}}, {4, {44}, {}},
      {5, {}, {}}, {6, {57}, {57}},         {7, {30}, {30}},   {8, {30}, {}},
  };
  for (const auto& f : frames) {
    // The frame number is what the scripted keyboard reads at Update. No Pump is used here, so the
    // frame advances only through this call.
    Selene::impl::SetCurrentFrame(f.frame);
    // C (46) is pressed before every poll, yet it is never expected held or buffered.
    Down(SDL_SCANCODE_C);  // real keys are ignored while the script runs
    input->Update();
    for (int32_t code : {1, 30, 44, 45, 46, 57, 200}) {
      const bool held = std::find(f.held.begin(), f.held.end(), code) != f.held.end();
      EXPECT_EQ(keyboard->GetKeyData(code), held) << "frame " << f.frame << " key " << code;
    }
    EXPECT_EQ(DrainBuffer(keyboard), f.buffered) << "frame " << f.frame;
  }
}

// The polls for frames 1 to 4 are skipped, and the poll at frame 5 still delivers their downs in
// order. That is 44 from frame 2, then, after frame 3 releases everything, 44 and 45 from frame 4,
// giving {44, 44, 45}. Frame 6's empty line releases 44 before the poll at frame 7.
TEST_F(InputScriptHook, FramesWithoutAPollStillDeliverTheirKeyDowns) {
  UseScript("2 44\n3\n4 44,45\n6\n");
  Selene::IKeyboard* keyboard = input->GetKeyboard();
  Selene::impl::SetCurrentFrame(5);
  input->Update();
  EXPECT_EQ(DrainBuffer(keyboard), (std::vector<int32_t>{44, 44, 45}));
  EXPECT_TRUE(keyboard->GetKeyData(44));
  Selene::impl::SetCurrentFrame(7);
  input->Update();
  EXPECT_FALSE(keyboard->GetKeyData(44));
}

TEST_F(InputScriptHook, UnreadableScriptHoldsNothing) {
  // The script file is removed before the hook is pointed at it, so the file cannot be read. The
  // test then requires that nothing is held, including the real Z press.
  std::filesystem::remove(path_);
  setenv("QV_INPUT_SCRIPT", path_.c_str(), 1);
  Selene::impl::ReloadHooks();
  Start();
  Down(SDL_SCANCODE_Z);
  Selene::impl::SetCurrentFrame(1);
  input->Update();
  EXPECT_FALSE(input->GetKeyboard()->GetKeyData(44));
}

}  // namespace
}  // namespace input_test
