// The live input source. Minimal for now: the joystick index that the
// start-up acquires devices for, and the key-configuration call kept in its
// place; bindings and button states come with the input code.
#pragma once

#include <cstdint>

class Input {
 public:
  virtual ~Input() = default;

  // Applies the key configuration (nothing yet).
  void LoadConfig();

  int32_t padIndex = 0;  // joystick index of the configured pad
};
