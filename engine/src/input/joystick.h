// A joystick slot: the manager keeps a fixed number of them for its whole
// life. A pad plugged in takes a free slot; unplugged, the slot goes idle
// (every input up) and waits for the next pad. Input codes are the raw
// buttons 0..31 and the stick codes of eJoystickCode, read from axes 0/1
// (beyond half their range) and hat 0.
#pragma once

#include <SDL.h>

#include <bitset>
#include <cstdint>

#include "common/object.h"

namespace Selene::impl {

class JoystickSlot final : public RefCounted<IJoystick> {
 public:
  static constexpr int32_t kCodes = 64;  // raw buttons 0..31, stick codes 32..41

  // Takes over an opened SDL joystick (closed again by Detach).
  void Attach(SDL_Joystick* joystick);
  void Detach();
  bool IsAttached() const { return joystick_ != nullptr; }
  SDL_JoystickID InstanceId() const;

  // Reads the pad's current state (all up when idle).
  void Poll();
  // Down at the last poll.
  bool IsDown(int32_t code) const;
  const std::bitset<kCodes>& Down() const { return down_; }

  int32_t GetButton(int32_t code) override;

 private:
  SDL_Joystick* joystick_ = nullptr;
  std::bitset<kCodes> down_;
  std::bitset<kCodes> before_;  // down_ of the poll before
};

}  // namespace Selene::impl
