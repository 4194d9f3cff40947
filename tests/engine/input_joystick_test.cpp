// Joysticks through SDL's virtual pads: raw buttons, stick codes, hot-plugging
// into fixed slots, and the idle joystick reported without any pad; the mouse.
#include <climits>
#include <set>

#include "input_test_support.h"

namespace input_test {
namespace {

// The fixture keeps every virtual pad it attaches in pads_ and detaches them in reverse order.
class InputJoystick : public InputTest {
 protected:
  void TearDown() override {
    while (!pads_.empty()) Unplug();
    InputTest::TearDown();
  }

  // Attaches a virtual pad (2 axes, 16 buttons, 1 hat) and lets the manager
  // see it; returns a handle for setting its inputs.
  SDL_Joystick* Plug() {
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 16, 1);
    EXPECT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(device);
    EXPECT_NE(pad, nullptr) << SDL_GetError();
    pads_.push_back(pad);
    Pump();
    return pad;
  }
  // Detaches the pad plugged last.
  void Unplug() {
    SDL_Joystick* pad = pads_.back();
    pads_.pop_back();
    // The instance ID is read before the handle is closed, because it is needed afterwards.
    const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
    SDL_JoystickClose(pad);
    // The pad is found by instance ID among the current device indices, and that index is the one
    // detached.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    Pump();
  }

  // Codes among the stick codes that are down (state not 0).
  static std::set<int32_t> Stick(Selene::IJoystick* joystick) {
    std::set<int32_t> down;
    // In StickCodesComeFromAxesAndHat, 32 and 33 are left and right on the x axis and hat, and 40
    // and 41 are up and down.
    for (int32_t code : {32, 33, 40, 41}) {
      if (joystick->GetButton(code) != 0) down.insert(code);
    }
    return down;
  }

  std::vector<SDL_Joystick*> pads_;
};

TEST_F(InputJoystick, IdleJoystickWithoutPads) {
  // The idle-joystick checks need a machine without any pad attached.
  if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "a real pad is attached";
  // With no pad plugged in, the count is still 1: slot 0 holds an idle joystick.
  EXPECT_EQ(input->GetJoystickCount(), 1);
  Selene::IJoystick* joystick = input->GetJoystick(0);
  ASSERT_NE(joystick, nullptr);
  Frame();
  // Negative and out-of-range codes report 0 along with every valid code.
  for (int32_t code = -2; code < 70; ++code) EXPECT_EQ(joystick->GetButton(code), 0) << code;
  EXPECT_EQ(joystick->GetButton(INT_MIN), 0);
  EXPECT_EQ(joystick->GetButton(INT_MAX), 0);
  EXPECT_EQ(input->GetJoystick(-1), nullptr);
  EXPECT_EQ(input->GetJoystick(8), nullptr);
  EXPECT_EQ(input->GetJoystick(INT_MAX), nullptr);
}

TEST_F(InputJoystick, RawButtonsArePushedThenHeld) {
  SDL_Joystick* pad = Plug();
  Selene::IJoystick* joystick = input->GetJoystick(0);
  SDL_JoystickSetVirtualButton(pad, 5, 1);
  SDL_JoystickSetVirtualButton(pad, 15, 1);
  Frame();
  // 2 means pushed on this poll, 1 held from an earlier poll, and 0 up.
  EXPECT_EQ(joystick->GetButton(5), 2);
  EXPECT_EQ(joystick->GetButton(15), 2);
  EXPECT_EQ(joystick->GetButton(4), 0);
  Frame();
  EXPECT_EQ(joystick->GetButton(5), 1);
  SDL_JoystickSetVirtualButton(pad, 5, 0);
  Frame();
  EXPECT_EQ(joystick->GetButton(5), 0);
  EXPECT_EQ(joystick->GetButton(15), 1);
  // The pad has buttons 0 to 15.
  EXPECT_EQ(joystick->GetButton(16), 0);  // the pad has no such button
}

TEST_F(InputJoystick, StickCodesComeFromAxesAndHat) {
  SDL_Joystick* pad = Plug();
  Selene::IJoystick* joystick = input->GetJoystick(0);
  const struct {
    Sint16 x, y;
    Uint8 hat;
    std::set<int32_t> down;
  } cases[] = {
      {0, 0, SDL_HAT_CENTERED, {}},          {-32768, 0, SDL_HAT_CENTERED, {32}},
      {32767, 0, SDL_HAT_CENTERED, {33}},    {0, -32768, SDL_HAT_CENTERED, {40}},
      {0, 32767, SDL_HAT_CENTERED, {41}},    {-20000, 20000, SDL_HAT_CENTERED, {32, 41}},
      {-10000, 10000, SDL_HAT_CENTERED, {}},  // under half the range
      {0, 0, SDL_HAT_LEFTUP, {32, 40}},      {0, 0, SDL_HAT_RIGHTDOWN, {33, 41}},
      {-32768, 0, SDL_HAT_RIGHT, {32, 33}},
  };
  for (const auto& c : cases) {
    SDL_JoystickSetVirtualAxis(pad, 0, c.x);
    SDL_JoystickSetVirtualAxis(pad, 1, c.y);
    SDL_JoystickSetVirtualHat(pad, 0, c.hat);
    Frame();
    EXPECT_EQ(Stick(joystick), c.down) << c.x << "," << c.y << " hat " << int{c.hat};
  }
  // Right stayed down from the case before (held); left is new (pushed).
  EXPECT_EQ(joystick->GetButton(33), 1);
  EXPECT_EQ(joystick->GetButton(32), 2);
}

TEST_F(InputJoystick, UnpluggedPadLeavesAnIdleSlotThatTheNextPadTakes) {
  // The controller is bound to slot 1 before any pad exists; the second pad plugged in lands in
  // that slot.
  Selene::IController* controller = input->CreateController(1);  // before any pad
  controller->BindPad(0, 3);
  SDL_Joystick* first = Plug();
  SDL_Joystick* second = Plug();
  EXPECT_EQ(input->GetJoystickCount(), 2);
  Selene::IJoystick* slot0 = input->GetJoystick(0);
  Selene::IJoystick* slot1 = input->GetJoystick(1);
  SDL_JoystickSetVirtualButton(first, 1, 1);
  SDL_JoystickSetVirtualButton(second, 3, 1);
  Frame();
  EXPECT_EQ(slot0->GetButton(1), 2);
  EXPECT_EQ(slot1->GetButton(3), 2);
  EXPECT_EQ(controller->GetState(0), Selene::BUTTON_STATE_PUSH);

  Unplug();  // the second pad, held down
  Frame();
  EXPECT_EQ(input->GetJoystickCount(), 1);
  // Unplugging keeps the slot's object and only makes it idle, so pointers held to it stay the
  // same.
  EXPECT_EQ(input->GetJoystick(1), slot1);  // same object, now idle
  EXPECT_EQ(slot1->GetButton(3), 0);
  EXPECT_EQ(slot0->GetButton(1), 1);
  // The held button was taken away by the unplug, so the bound controller sees it released.
  EXPECT_EQ(controller->GetState(0), Selene::BUTTON_STATE_PULL);

  // The new pad fills the idle slot 1 instead of adding a third slot.
  SDL_Joystick* third = Plug();  // takes the idle slot 1
  SDL_JoystickSetVirtualButton(third, 3, 1);
  Frame();
  EXPECT_EQ(input->GetJoystickCount(), 2);
  EXPECT_EQ(slot1->GetButton(3), 2);
  EXPECT_EQ(controller->GetState(0), Selene::BUTTON_STATE_PUSH);

  Unplug();
  Unplug();
  Frame();
  // With all pads gone the count falls back to the single idle slot 0.
  EXPECT_EQ(input->GetJoystickCount(), 1);
  EXPECT_EQ(slot0->GetButton(1), 0);
  controller->Release();
}

using InputMouse = InputTest;

TEST_F(InputMouse, PositionAndClickAsOfThePoll) {
  Selene::IMouse* mouse = input->GetMouse();
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = 100;
  event.motion.y = 50;
  // The event is only queued: the mouse shows the new position after the next Update, not before.
  Selene::impl::InputHandleEvent(input, event);
  EXPECT_EQ(mouse->GetPosX(), 0);
  input->Update();
  EXPECT_EQ(mouse->GetPosX(), 100);
  EXPECT_EQ(mouse->GetPosY(), 50);
  EXPECT_EQ(mouse->GetClickL(), 0);

  event = SDL_Event{};
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.x = 200;
  event.button.y = 120;
  Selene::impl::InputHandleEvent(input, event);
  input->Update();
  // A click lasts one poll and reads 0 again on the following poll.
  EXPECT_EQ(mouse->GetClickL(), 1);
  EXPECT_EQ(mouse->GetPosX(), 200);
  EXPECT_EQ(mouse->GetPosY(), 120);
  input->Update();
  EXPECT_EQ(mouse->GetClickL(), 0);

  // The same event, now for the right button, must leave the left click at 0.
  event.button.button = SDL_BUTTON_RIGHT;
  Selene::impl::InputHandleEvent(input, event);
  input->Update();
  EXPECT_EQ(mouse->GetClickL(), 0);
}

}  // namespace
}  // namespace input_test
