// The live input source: keyboard keys and joystick buttons bound to the
// engine's controller buttons, and the state of each controller button in the
// current frame. Button 0 decides, 1 cancels, 2 pauses, 3..6 play (shot,
// bomb, option, speed); 16..19 are up, down, left and right and always come
// from the arrow keys and the stick.
//
// Built so far: the default bindings, the fixed directions and the four
// state queries. Taking the bindings from the scripts' key-configuration
// functions, "key.cfg" and the key names come with the configuration screen.
#pragma once

#include <cstdint>
#include <map>

#include "selene/Selene.h"

class Input {
 public:
  // Default bindings, pad 0 and the game's current controller; binds nothing
  // yet (LoadConfig does).
  Input();
  virtual ~Input() = default;

  // State of a controller button in this frame; exactly one of the four is
  // true. Without a controller every button is free.
  virtual bool IsPush(int32_t button);
  virtual bool IsPull(int32_t button);
  virtual bool IsHold(int32_t button);
  virtual bool IsFree(int32_t button);

  // Takes the game's current controller and binds the fixed directions, then
  // every joystick button and key of the two maps (each unbound first).
  void LoadConfig();

  std::map<int32_t, int32_t> padBindings;  // controller button -> joystick button 0..31
  std::map<int32_t, int32_t> keyBindings;  // controller button -> key code
  int32_t padId = 0;                       // joystick whose buttons are bound
  Selene::IController* controller;         // the game's; not owned

 private:
  Selene::eInputState State(int32_t button) const;
};
