#include "core/input.h"

#include "core/game.h"

namespace {

// Joystick inputs of the stick's four directions.
constexpr int32_t kStickUp = 40, kStickDown = 41, kStickLeft = 32, kStickRight = 33;
// Key codes of the arrow keys.
constexpr int32_t kKeyUp = 200, kKeyDown = 208, kKeyLeft = 203, kKeyRight = 205;

}  // namespace

Input::Input()
    : padBindings{{0, 0}, {1, 1}, {2, 2}, {3, 0}, {4, 1}, {5, 2}, {6, 3}, {7, 4}, {8, 5}, {9, 6}},
      keyBindings{{0, 44}, {1, 45}, {2, 46}, {3, 44}, {4, 45},
                  {5, 30}, {6, 31}, {7, 32}, {8, 16}, {9, 17}},
      controller(Game::Instance().controller) {}

Selene::eInputState Input::State(int32_t button) const {
  return controller != nullptr ? controller->GetState(button) : Selene::BUTTON_STATE_FREE;
}

bool Input::IsPush(int32_t button) { return State(button) == Selene::BUTTON_STATE_PUSH; }
bool Input::IsPull(int32_t button) { return State(button) == Selene::BUTTON_STATE_PULL; }
bool Input::IsHold(int32_t button) { return State(button) == Selene::BUTTON_STATE_HOLD; }
bool Input::IsFree(int32_t button) { return State(button) == Selene::BUTTON_STATE_FREE; }

void Input::LoadConfig() {
  controller = Game::Instance().controller;
  if (controller == nullptr) return;
  controller->BindKey(Selene::CONTROLLER_BUTTON_UP, kKeyUp);
  controller->BindKey(Selene::CONTROLLER_BUTTON_DOWN, kKeyDown);
  controller->BindKey(Selene::CONTROLLER_BUTTON_LEFT, kKeyLeft);
  controller->BindKey(Selene::CONTROLLER_BUTTON_RIGHT, kKeyRight);
  controller->BindPad(Selene::CONTROLLER_BUTTON_UP, kStickUp);
  controller->BindPad(Selene::CONTROLLER_BUTTON_DOWN, kStickDown);
  controller->BindPad(Selene::CONTROLLER_BUTTON_LEFT, kStickLeft);
  controller->BindPad(Selene::CONTROLLER_BUTTON_RIGHT, kStickRight);
  for (const auto& [button, pad] : padBindings) {
    controller->UnbindPad(button, pad);
    controller->BindPad(button, pad);
  }
  for (const auto& [button, key] : keyBindings) {
    controller->UnbindKey(button, key);
    controller->BindKey(button, key);
  }
}
