// The keyboard: key-downs and key-ups arrive between polls (from SDL events or
// the input script); each poll turns them into the state that GetKeyData and
// GetKeyBuffer report until the next poll.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/object.h"

namespace Selene::impl {

class Keyboard final : public RefCounted<IKeyboard> {
 public:
  static constexpr int32_t kCodes = 256;  // key codes 1..255; 0 is none

  // Key code pressed or released now. A press of a key that is already down
  // (auto-repeat) changes nothing; codes out of range are ignored.
  void KeyDown(int32_t code);
  void KeyUp(int32_t code);
  // Keys down at the input side right now (what the script replaces).
  bool IsLive(int32_t code) const;

  // Starts the next poll: the key buffer becomes the key-downs since the
  // previous poll (unread ones are dropped), and a key counts as held if it
  // is down now or went down since the previous poll, so that a tap shorter
  // than a frame is still seen once.
  void Poll();
  // Held at the last poll.
  bool IsHeld(int32_t code) const;
  // Every code held at the last poll (code 0 never is).
  const std::bitset<kCodes>& Held() const { return held_; }

  int32_t GetKeyBuffer() override;
  bool GetKeyData(int32_t key) override;

 private:
  std::bitset<kCodes> live_;      // down at the input side
  std::bitset<kCodes> pressed_;   // went down since the last poll
  std::bitset<kCodes> held_;      // as of the last poll
  std::vector<int32_t> pending_;  // key-downs since the last poll, in order
  std::vector<int32_t> buffer_;   // key-downs of the last poll
  size_t read_ = 0;               // next entry of buffer_ to hand out
};

}  // namespace Selene::impl
