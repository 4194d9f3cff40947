// The mouse: position in window pixels and left clicks, as of the last poll.
#pragma once

#include <cstdint>

#include "common/object.h"

namespace Selene::impl {

class Mouse final : public RefCounted<IMouse> {
 public:
  void Move(int32_t x, int32_t y);
  void LeftClick();
  // Takes the latest position; the click state is 1 when the left button
  // went down since the previous poll.
  void Poll();

  int32_t GetPosX() override { return x_; }
  int32_t GetPosY() override { return y_; }
  int32_t GetClickL() override { return click_ ? 1 : 0; }

 private:
  int32_t liveX_ = 0, liveY_ = 0;
  bool clicked_ = false;  // since the last poll
  int32_t x_ = 0, y_ = 0;
  bool click_ = false;
};

}  // namespace Selene::impl
