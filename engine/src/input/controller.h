// The virtual controller: joystick codes and key codes (separate namespaces)
// bound to the buttons 0..9 and 16..19. A button is down while any of its
// sources is; every poll of the manager moves each button to exactly one of
// free, pull, push and hold.
//
// Auto-repeat (SetRepeat(first, interval), both in polls): a button held for
// `first` polls after its push reports push again, then every `interval`
// polls; it is off unless both are positive.
//
// The manager advances the controllers registered in a shared list; a
// controller removes itself from the list when released, and one that
// outlives the manager simply stops changing.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/object.h"
#include "input/joystick.h"
#include "input/keyboard.h"

namespace Selene::impl {

class Controller;

using ControllerList = std::vector<Controller*>;

class Controller final : public RefCounted<IController> {
 public:
  Controller(std::shared_ptr<ControllerList> list, int32_t padIndex);

  int32_t PadIndex() const { return padIndex_; }
  // One poll: `pad` is the joystick slot of PadIndex(), or null.
  void Advance(const Keyboard& keyboard, const JoystickSlot* pad);

  void BindPad(int32_t button, int32_t padCode) override;
  void UnbindPad(int32_t button, int32_t padCode) override;
  void BindKey(int32_t button, int32_t keyCode) override;
  void UnbindKey(int32_t button, int32_t keyCode) override;
  eInputState GetState(int32_t button) override;
  void SetRepeat(int32_t first, int32_t interval) override;

 private:
  static constexpr int32_t kButtons = 20;  // 0..9 used, 10..15 unused, 16..19

  struct Button {
    std::bitset<Keyboard::kCodes> keys;
    std::bitset<JoystickSlot::kCodes> pads;
    bool down = false;
    int32_t heldPolls = 0;  // polls since the push
    eInputState state = BUTTON_STATE_FREE;
  };

  ~Controller() override;
  Button* Find(int32_t button);

  std::shared_ptr<ControllerList> list_;
  int32_t padIndex_;
  std::array<Button, kButtons> buttons_{};
  int32_t repeatFirst_ = 0;
  int32_t repeatInterval_ = 0;
};

}  // namespace Selene::impl
