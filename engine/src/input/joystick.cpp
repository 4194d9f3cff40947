/*
 * Holds one opened SDL joystick per slot and samples it once a poll into a bitset of down codes.
 * The previous poll's bits are kept so that GetButton can tell a new press from a held one.
 */
#include "input/joystick.h"

#include <algorithm>

namespace Selene::impl {
namespace {

constexpr int kRawButtons = 32;
constexpr Sint16 kStickThreshold = 16384;  // half of the axis range

bool InRange(int32_t code) { return code >= 0 && code < JoystickSlot::kCodes; }

}  // namespace

void JoystickSlot::Attach(SDL_Joystick* joystick) {
  Detach();
  joystick_ = joystick;
}

void JoystickSlot::Detach() {
  if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
  joystick_ = nullptr;
}

SDL_JoystickID JoystickSlot::InstanceId() const {
  return joystick_ != nullptr ? SDL_JoystickInstanceID(joystick_) : -1;
}

void JoystickSlot::Poll() {
  // before_ is taken even when idle, so a detached slot reads all up.
  before_ = down_;
  down_.reset();
  if (joystick_ == nullptr) return;
  // Buttons past 31 are ignored because the bits above hold the stick codes.
  const int buttons = std::min(SDL_JoystickNumButtons(joystick_), kRawButtons);
  for (int i = 0; i < buttons; ++i) down_[i] = SDL_JoystickGetButton(joystick_, i) != 0;
  const int axes = SDL_JoystickNumAxes(joystick_);
  const Sint16 x = axes > 0 ? SDL_JoystickGetAxis(joystick_, 0) : 0;
  const Sint16 y = axes > 1 ? SDL_JoystickGetAxis(joystick_, 1) : 0;
  const Uint8 hat = SDL_JoystickNumHats(joystick_) > 0 ? SDL_JoystickGetHat(joystick_, 0) : 0;
  // Axis and hat are merged: for example, axis 0 at -16384 or lower counts as left, just as the
  // hat's left bit does.
  down_[PAD_STICK_LEFT] = x <= -kStickThreshold || (hat & SDL_HAT_LEFT) != 0;
  down_[PAD_STICK_RIGHT] = x >= kStickThreshold || (hat & SDL_HAT_RIGHT) != 0;
  down_[PAD_STICK_UP] = y <= -kStickThreshold || (hat & SDL_HAT_UP) != 0;
  down_[PAD_STICK_DOWN] = y >= kStickThreshold || (hat & SDL_HAT_DOWN) != 0;
}

bool JoystickSlot::IsDown(int32_t code) const { return InRange(code) && down_[code]; }

int32_t JoystickSlot::GetButton(int32_t code) {
  if (!IsDown(code)) return 0;
  // 2 marks a press new this poll; 1 marks a press that was also down the poll before.
  return before_[code] ? 1 : 2;
}

}  // namespace Selene::impl
