// How the core builds the managers of the other engine areas. Each area
// implements its own entry points; the core owns one reference to each
// manager and releases them at its own end.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "common/uninit_buffer.h"
#include "selene/Selene.h"

namespace Selene::impl {

// file/: the pack file manager (no SDL needed).
IFileManager* CreateFileManager();

// audio/: opens the audio device when there is one; without a device every
// object still works and stays silent.
ISoundManager* CreateSoundManager();

// input/: needs SDL's video, events and joystick subsystems initialised.
IInputManager* CreateInputManager();
// The core hands every SDL event it drains to the input manager.
void InputHandleEvent(IInputManager* input, const SDL_Event& event);

// graphics/: renderer on the core's window; none in a drawing-free run that
// captures nothing.
IGraphicsManager* CreateGraphicsManager(SDL_Window* window, bool vsync);

// Image decoding used by textures (and fuzzed on its own): RGBA8 pixels,
// rows top to bottom, in `rgba` resized to fit (pass the same buffer again to
// reuse its storage). False for anything that is not a readable PNG of at
// most 8192 pixels a side; `rgba` is then unspecified.
bool DecodeImage(const void* data, size_t size, int& width, int& height, ByteBuffer& rgba);

}  // namespace Selene::impl
