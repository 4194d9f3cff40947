/*
 * Collects key events between polls into live, pressed and pending. Poll then moves them into the
 * held state and the key buffer that GetKeyData and GetKeyBuffer read.
 */
#include "input/keyboard.h"

namespace Selene::impl {
namespace {

bool InRange(int32_t code) { return code > 0 && code < Keyboard::kCodes; }

}  // namespace

void Keyboard::KeyDown(int32_t code) {
  if (!InRange(code) || live_[code]) return;
  live_[code] = true;
  pressed_[code] = true;
  pending_.push_back(code);
}

void Keyboard::KeyUp(int32_t code) {
  if (InRange(code)) live_[code] = false;
}

bool Keyboard::IsLive(int32_t code) const { return InRange(code) && live_[code]; }

void Keyboard::Poll() {
  held_ = live_ | pressed_;
  pressed_.reset();
  buffer_.swap(pending_);
  pending_.clear();
  read_ = 0;
}

bool Keyboard::IsHeld(int32_t code) const { return InRange(code) && held_[code]; }

// Each call hands out the next key-down of the last poll in order, and 0 once they are used up.
int32_t Keyboard::GetKeyBuffer() { return read_ < buffer_.size() ? buffer_[read_++] : 0; }

bool Keyboard::GetKeyData(int32_t key) { return IsHeld(key); }

}  // namespace Selene::impl
