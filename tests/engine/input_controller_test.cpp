// The virtual controller: state sequence, auto-repeat, several sources per
// button and one source for several buttons, separate key and joystick code
// namespaces, and lifetimes independent of the manager.
#include <climits>

#include "input_test_support.h"

namespace input_test {
namespace {

using Selene::BUTTON_STATE_FREE;
using Selene::BUTTON_STATE_HOLD;
using Selene::BUTTON_STATE_PULL;
using Selene::BUTTON_STATE_PUSH;
using Selene::eInputState;

class InputController : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    controller = input->CreateController(0);
    ASSERT_NE(controller, nullptr);
  }
  void TearDown() override {
    Selene::impl::SafeRelease(controller);
    InputTest::TearDown();
  }

  Selene::IController* controller = nullptr;
};

TEST_F(InputController, StatesAndAutoRepeatOverAKeySequence) {
  controller->BindKey(0, Selene::KEY_Z);
  controller->SetRepeat(3, 2);
  enum Action { kNone, kPress, kRelease, kRepeatOff };
  const struct {
    Action action;
    eInputState state;
  } polls[] = {
      {kNone, BUTTON_STATE_FREE},    {kPress, BUTTON_STATE_PUSH},   {kNone, BUTTON_STATE_HOLD},
      {kNone, BUTTON_STATE_HOLD},    {kNone, BUTTON_STATE_PUSH},  // 3 polls after the push
      {kNone, BUTTON_STATE_HOLD},    {kNone, BUTTON_STATE_PUSH},  // then every 2
      {kNone, BUTTON_STATE_HOLD},    {kRelease, BUTTON_STATE_PULL}, {kNone, BUTTON_STATE_FREE},
      {kPress, BUTTON_STATE_PUSH},   {kNone, BUTTON_STATE_HOLD},    {kRepeatOff, BUTTON_STATE_HOLD},
      {kNone, BUTTON_STATE_HOLD},    {kNone, BUTTON_STATE_HOLD},    {kNone, BUTTON_STATE_HOLD},
      {kRelease, BUTTON_STATE_PULL}, {kNone, BUTTON_STATE_FREE},
  };
  int n = 0;
  for (const auto& p : polls) {
    if (p.action == kPress) Down(SDL_SCANCODE_Z);
    if (p.action == kRelease) Up(SDL_SCANCODE_Z);
    if (p.action == kRepeatOff) controller->SetRepeat(0, 0);
    input->Update();
    EXPECT_EQ(controller->GetState(0), p.state) << "poll " << n;
    EXPECT_EQ(controller->GetState(1), BUTTON_STATE_FREE) << "poll " << n;
    ++n;
  }
}

TEST_F(InputController, SeveralSourcesPerButtonAndOneKeyForSeveralButtons) {
  controller->BindKey(0, Selene::KEY_Z);
  controller->BindKey(0, Selene::KEY_X);
  controller->BindKey(3, Selene::KEY_Z);
  controller->BindKey(3, Selene::KEY_Z);  // twice is once
  const struct {
    SDL_Scancode down, up;
    eInputState button0, button3;
  } polls[] = {
      {SDL_SCANCODE_Z, SDL_SCANCODE_UNKNOWN, BUTTON_STATE_PUSH, BUTTON_STATE_PUSH},
      {SDL_SCANCODE_X, SDL_SCANCODE_UNKNOWN, BUTTON_STATE_HOLD, BUTTON_STATE_HOLD},
      {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_Z, BUTTON_STATE_HOLD, BUTTON_STATE_PULL},
      {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_X, BUTTON_STATE_PULL, BUTTON_STATE_FREE},
  };
  for (const auto& p : polls) {
    Down(p.down);
    Up(p.up);
    input->Update();
    EXPECT_EQ(controller->GetState(0), p.button0);
    EXPECT_EQ(controller->GetState(3), p.button3);
  }

  // Unbinding Z from button 0 leaves it on button 3.
  controller->UnbindKey(0, Selene::KEY_Z);
  Down(SDL_SCANCODE_Z);
  input->Update();
  EXPECT_EQ(controller->GetState(0), BUTTON_STATE_FREE);
  EXPECT_EQ(controller->GetState(3), BUTTON_STATE_PUSH);
}

TEST_F(InputController, KeyCodesAndJoystickCodesAreSeparate) {
  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 8, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  SDL_Joystick* pad = SDL_JoystickOpen(device);
  ASSERT_NE(pad, nullptr);
  Pump();
  controller->BindKey(Selene::CONTROLLER_BUTTON_LEFT, Selene::KEY_D);            // key 32
  controller->BindPad(Selene::CONTROLLER_BUTTON_RIGHT, Selene::PAD_STICK_LEFT);  // pad 32
  controller->BindPad(Selene::CONTROLLER_BUTTON_UP, 2);

  Down(SDL_SCANCODE_D);
  Frame();
  EXPECT_EQ(controller->GetState(18), BUTTON_STATE_PUSH);
  EXPECT_EQ(controller->GetState(19), BUTTON_STATE_FREE);
  Up(SDL_SCANCODE_D);
  SDL_JoystickSetVirtualAxis(pad, 0, -32768);
  SDL_JoystickSetVirtualButton(pad, 2, 1);
  Frame();
  EXPECT_EQ(controller->GetState(18), BUTTON_STATE_PULL);
  EXPECT_EQ(controller->GetState(19), BUTTON_STATE_PUSH);
  EXPECT_EQ(controller->GetState(16), BUTTON_STATE_PUSH);
  controller->UnbindPad(Selene::CONTROLLER_BUTTON_RIGHT, Selene::PAD_STICK_LEFT);
  Frame();
  EXPECT_EQ(controller->GetState(19), BUTTON_STATE_PULL);
  EXPECT_EQ(controller->GetState(16), BUTTON_STATE_HOLD);

  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(device);
  Pump();
}

// One button fed by a key and a pad button at once, and bindings changed
// while the button is down: the button is down while any bound source is,
// and a source unbound while down releases it at the next poll. Button 1
// shares the pad button; a controller of pad slot 1 sees none of slot 0.
TEST_F(InputController, KeyAndPadTogetherAndBindingsChangedWhileDown) {
  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 8, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  SDL_Joystick* pad = SDL_JoystickOpen(device);
  ASSERT_NE(pad, nullptr);
  Selene::IController* otherSlot = input->CreateController(1);
  Pump();
  controller->BindKey(0, Selene::KEY_Z);
  controller->BindPad(0, 3);
  controller->BindPad(1, 3);
  otherSlot->BindPad(0, 3);

  enum Action { kNone, kKeyDown, kKeyUp, kPadDown, kPadUp, kUnbindPad, kBindPad, kUnbindKey };
  const struct {
    Action action;
    eInputState button0, button1;
  } polls[] = {
      {kKeyDown, BUTTON_STATE_PUSH, BUTTON_STATE_FREE},  // the key alone
      {kPadDown, BUTTON_STATE_HOLD, BUTTON_STATE_PUSH},  // both: still one press
      {kKeyUp, BUTTON_STATE_HOLD, BUTTON_STATE_HOLD},    // the pad keeps it down
      {kPadUp, BUTTON_STATE_PULL, BUTTON_STATE_PULL},
      {kPadDown, BUTTON_STATE_PUSH, BUTTON_STATE_PUSH},  // the pad alone
      {kUnbindPad, BUTTON_STATE_PULL, BUTTON_STATE_HOLD},
      {kNone, BUTTON_STATE_FREE, BUTTON_STATE_HOLD},
      {kBindPad, BUTTON_STATE_PUSH, BUTTON_STATE_HOLD},  // bound again while held
      {kKeyDown, BUTTON_STATE_HOLD, BUTTON_STATE_HOLD},
      {kUnbindKey, BUTTON_STATE_HOLD, BUTTON_STATE_HOLD},  // the pad still holds it
      {kPadUp, BUTTON_STATE_PULL, BUTTON_STATE_PULL},      // the key no longer counts
      {kNone, BUTTON_STATE_FREE, BUTTON_STATE_FREE},
  };
  int n = 0;
  for (const auto& p : polls) {
    switch (p.action) {
      case kKeyDown: Down(SDL_SCANCODE_Z); break;
      case kKeyUp: Up(SDL_SCANCODE_Z); break;
      case kPadDown: SDL_JoystickSetVirtualButton(pad, 3, 1); break;
      case kPadUp: SDL_JoystickSetVirtualButton(pad, 3, 0); break;
      case kUnbindPad: controller->UnbindPad(0, 3); break;
      case kBindPad: controller->BindPad(0, 3); break;
      case kUnbindKey: controller->UnbindKey(0, Selene::KEY_Z); break;
      case kNone: break;
    }
    Frame();
    EXPECT_EQ(controller->GetState(0), p.button0) << "poll " << n;
    EXPECT_EQ(controller->GetState(1), p.button1) << "poll " << n;
    EXPECT_EQ(otherSlot->GetState(0), BUTTON_STATE_FREE) << "poll " << n;
    ++n;
  }

  otherSlot->Release();
  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(device);
  Pump();
}

TEST_F(InputController, OutOfRangeButtonsAndCodesAreIgnored) {
  for (int32_t button : {-1, 10, 15, 20, INT_MAX, INT_MIN}) {
    controller->BindKey(button, Selene::KEY_Z);
    controller->BindPad(button, 0);
  }
  for (int32_t code : {-1, 256, 1000, INT_MAX, INT_MIN}) {
    controller->BindKey(1, code);
    controller->BindPad(1, code);
    controller->UnbindKey(1, code);
    controller->UnbindPad(1, code);
  }
  Down(SDL_SCANCODE_Z);
  input->Update();
  for (int32_t button : {-1, 1, 10, 15, 20, INT_MAX, INT_MIN}) {
    EXPECT_EQ(controller->GetState(button), BUTTON_STATE_FREE) << button;
  }
  // A pad index without a slot still gives a working keyboard controller.
  for (int32_t pad : {-1, 8, INT_MAX}) {
    Selene::IController* keysOnly = input->CreateController(pad);
    keysOnly->BindKey(0, Selene::KEY_X);
    keysOnly->BindPad(0, 0);
    Down(SDL_SCANCODE_X);
    input->Update();
    EXPECT_EQ(keysOnly->GetState(0), BUTTON_STATE_PUSH) << pad;
    Up(SDL_SCANCODE_X);
    input->Update();
    keysOnly->Release();
  }
}

TEST_F(InputController, ControllerAndManagerMayBeReleasedInEitherOrder) {
  // Released before the manager: later polls must not touch it.
  Selene::IController* early = input->CreateController(0);
  early->BindKey(0, Selene::KEY_Z);
  early->Release();
  controller->BindKey(0, Selene::KEY_Z);
  Down(SDL_SCANCODE_Z);
  input->Update();
  input->Update();
  EXPECT_EQ(controller->GetState(0), BUTTON_STATE_HOLD);

  // Outliving the manager: it keeps its last states and releases cleanly.
  Selene::impl::SafeRelease(input);
  EXPECT_EQ(controller->GetState(0), BUTTON_STATE_HOLD);
  controller->SetRepeat(1, 1);
  controller->UnbindKey(0, Selene::KEY_Z);
}

}  // namespace
}  // namespace input_test
