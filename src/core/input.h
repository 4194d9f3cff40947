// The live input source: keyboard keys and joystick buttons bound to the
// engine's controller buttons, the state of each controller button in the
// current frame, and the key configuration that the scripts hand over and
// "key.cfg" keeps. Button 0 decides, 1 cancels, 2 pauses, 3..6 play (shot,
// bomb, option, speed), 7..9 are bound and saved but read by nothing;
// 16..19 are up, down, left and right and always come from the arrow keys
// and the stick, never from the configuration.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "selene/Selene.h"

// The ten configurable controller buttons 0..9 in order: position i is
// button i and the scripts' index i + 1. Filled by every Input construction.
extern std::vector<int32_t> ControllerButtonIds;

// Short Shift-JIS names of the key codes 0..254 for the configuration
// screen; " " where a code has no name. Filled by every Input construction.
constexpr int32_t kKeyCodeCount = 255;
extern const char* KeyNameTable[kKeyCodeCount];
// The name of `code`; " " for a code outside 0..254.
const char* KeyName(int32_t code);

class Input {
 public:
  // Fills the two tables above, sets the default bindings, pad 0 and the
  // controller (may be null); binds nothing yet (LoadConfig does).
  explicit Input(Selene::IController* controller = nullptr);
  virtual ~Input() = default;

  // State of a controller button in this frame; exactly one of the four is
  // true. Without a controller every button is free.
  virtual bool IsPush(int32_t button);
  virtual bool IsPull(int32_t button);
  virtual bool IsHold(int32_t button);
  virtual bool IsFree(int32_t button);

  // Takes `controller` (nothing more happens when it is null), binds the
  // fixed directions and re-applies both maps, then takes the pad index and
  // the bindings from the scripts' GetPadId, GetKeyConfig(1..10) and
  // GetKBConfig(1..10), each answer taken as an integer by the script host's
  // rule (nearest, ties to even). A pad index outside 0..`joystickCount` - 1
  // becomes 0. A negative pad button or key 0 asks to keep the current
  // binding. A function that fails (the script host reports it) keeps the
  // binding; so does an answer that is no number or a pad button above 31 or
  // a key code outside 0..254, each with one line on standard output.
  void LoadConfig(Selene::IController* controller, int32_t joystickCount);

  // Writes "key.cfg" in the current directory as Lua assignments: PadId,
  // Button1..Button10 and KB1..KB10, replacing the file whole or not at all.
  // When it cannot be written one line on standard output says so; the
  // bindings in memory stay. While `refusedAtStart` holds (the "key.cfg"
  // there was refused when run at start-up: Game::keyConfigRefused) that
  // file is first set aside as "key.cfg.bad" (or the next free name, see
  // SetAsideRefusedFile) and `refusedAtStart` cleared; when it cannot be set
  // aside, nothing is written.
  void SaveKeyConfig(bool& refusedAtStart);

  std::map<int32_t, int32_t> padBindings;  // controller button -> joystick button 0..31
  std::map<int32_t, int32_t> keyBindings;  // controller button -> key code
  int32_t padId = 0;                       // joystick whose buttons are bound
  Selene::IController* controller;         // not owned

 private:
  Selene::eInputState State(int32_t button) const;
};
