// The frame's one pass over SDL's event queue.
#pragma once

#include "selene/Selene.h"

namespace Selene::impl {

// Pumps SDL's event sources once (each pump polls the devices, joystick
// hot-plug monitors included; SDL_PollEvent may pump on every call, so the
// queue is drained with SDL_PeepEvents instead), then hands every queued
// event, in order, to `input` (may be null). True when one of them asks to
// quit: SDL_QUIT or the close of a window.
bool PumpEvents(IInputManager* input);

}  // namespace Selene::impl
