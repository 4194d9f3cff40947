// Translation of SDL scancodes into the engine's key codes, which are the
// DirectInput keyboard scan codes (1..255).
#pragma once

#include <SDL.h>

#include <cstdint>

namespace Selene::impl {

// The key code of a physical key, 0 for keys that have none.
int32_t KeyCodeFromScancode(SDL_Scancode scancode);

}  // namespace Selene::impl
