/*
 * Turns each virtual button's bound key and pad bits into a per-poll state. The constructor adds
 * the controller to the manager's shared list and the destructor erases it. Advance runs after the
 * keyboard and joystick slots have polled, and compares the current down flag with the previous
 * one to choose push, hold, pull or free.
 */
#include "input/controller.h"

#include <utility>
#include <vector>

namespace Selene::impl {
namespace {

// Codes outside 0..N-1 are dropped, so binding a negative or too-large code changes nothing.
template <size_t N>
void Set(std::bitset<N>& set, int32_t code, bool value) {
  if (code >= 0 && static_cast<size_t>(code) < N) set[static_cast<size_t>(code)] = value;
}

}  // namespace

Controller::Controller(std::shared_ptr<ControllerList> list, int32_t padIndex)
    : list_(std::move(list)), padIndex_(padIndex) {
  list_->push_back(this);
}

Controller::~Controller() { std::erase(*list_, this); }

Controller::Button* Controller::Find(int32_t button) {
  // Only the two button ranges index buttons_; codes between or beyond them get null, which every
  // public method treats as a no-op or as free.
  const bool valid = (button >= CONTROLLER_BUTTON_01 && button <= CONTROLLER_BUTTON_10) ||
                     (button >= CONTROLLER_BUTTON_UP && button <= CONTROLLER_BUTTON_RIGHT);
  return valid ? &buttons_[static_cast<size_t>(button)] : nullptr;
}

void Controller::Advance(const Keyboard& keyboard, const JoystickSlot* pad) {
  const std::bitset<Keyboard::kCodes>& keys = keyboard.Held();
  const std::bitset<JoystickSlot::kCodes>* pads = pad != nullptr ? &pad->Down() : nullptr;
  for (Button& b : buttons_) {
    const bool down = (b.keys & keys).any() || (pads != nullptr && (b.pads & *pads).any());
    if (down && b.down) {
      ++b.heldPolls;
      // past counts the polls beyond the first delay: with first 30 and interval 5, push is
      // reported again at heldPolls 30, 35, 40 and so on.
      const int32_t past = b.heldPolls - repeatFirst_;
      const bool repeat =
          repeatFirst_ > 0 && repeatInterval_ > 0 && past >= 0 && past % repeatInterval_ == 0;
      b.state = repeat ? BUTTON_STATE_PUSH : BUTTON_STATE_HOLD;
    } else if (down) {
      // A fresh push restarts the repeat count.
      b.heldPolls = 0;
      b.state = BUTTON_STATE_PUSH;
    } else {
      b.state = b.down ? BUTTON_STATE_PULL : BUTTON_STATE_FREE;
    }
    b.down = down;
  }
}

void Controller::BindPad(int32_t button, int32_t padCode) {
  if (Button* b = Find(button)) Set(b->pads, padCode, true);
}

void Controller::UnbindPad(int32_t button, int32_t padCode) {
  if (Button* b = Find(button)) Set(b->pads, padCode, false);
}

void Controller::BindKey(int32_t button, int32_t keyCode) {
  if (Button* b = Find(button)) Set(b->keys, keyCode, true);
}

void Controller::UnbindKey(int32_t button, int32_t keyCode) {
  if (Button* b = Find(button)) Set(b->keys, keyCode, false);
}

eInputState Controller::GetState(int32_t button) {
  const Button* b = Find(button);
  return b != nullptr ? b->state : BUTTON_STATE_FREE;
}

void Controller::SetRepeat(int32_t first, int32_t interval) {
  repeatFirst_ = first;
  repeatInterval_ = interval;
}

}  // namespace Selene::impl
