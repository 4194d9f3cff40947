// An input source whose buttons the test sets: pushed, held or pulled this
// frame; any other button is free.
#pragma once

#include <cstdint>
#include <set>

#include "core/input.h"

class ScriptedInput final : public Input {
 public:
  bool IsPush(int32_t b) override { return push.count(b) != 0; }
  bool IsHold(int32_t b) override { return hold.count(b) != 0; }
  bool IsPull(int32_t b) override { return pull.count(b) != 0; }
  bool IsFree(int32_t b) override { return !IsPush(b) && !IsHold(b) && !IsPull(b); }
  void Clear() {
    push.clear();
    hold.clear();
    pull.clear();
  }
  std::set<int32_t> push, hold, pull;
};
