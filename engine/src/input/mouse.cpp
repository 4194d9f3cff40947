/*
 * Buffers the latest position and any left click between polls; Poll publishes them and clears the
 * click.
 */
#include "input/mouse.h"

namespace Selene::impl {

void Mouse::Move(int32_t x, int32_t y) {
  liveX_ = x;
  liveY_ = y;
}

void Mouse::LeftClick() { clicked_ = true; }

void Mouse::Poll() {
  x_ = liveX_;
  y_ = liveY_;
  click_ = clicked_;
  clicked_ = false;
}

}  // namespace Selene::impl
