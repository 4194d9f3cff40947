// How the core builds the managers of the other engine areas. Each area
// implements its own entry points; the core owns one reference to each
// manager and releases them at its own end.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "common/decode_ahead.h"
#include "common/uninit_buffer.h"
#include "selene/Selene.h"

namespace Selene::impl {

// file/: the pack file manager (no SDL needed).
IFileManager* CreateFileManager();

// A sound effect decoded to interleaved stereo at the mix rate (audio/decode.h).
struct DecodedSound {
  bool ok = false;
  UninitVector<float> pcm;
};
using SoundAhead = DecodeAhead<DecodedSound>;
std::shared_ptr<SoundAhead> MakeSoundAhead();

// audio/: opens the audio device when there is one; without a device every
// object still works and stays silent. Sound effects whose bytes were queued
// in `ahead` take their decoded samples from it.
ISoundManager* CreateSoundManager(std::shared_ptr<SoundAhead> ahead = nullptr);

// input/: needs SDL's video, events and joystick subsystems initialised.
IInputManager* CreateInputManager();
// The core hands every SDL event it drains to the input manager.
void InputHandleEvent(IInputManager* input, const SDL_Event& event);

// An image as DecodeImage gives it; `rgba` stays empty when the pixels were
// not asked for.
struct DecodedImage {
  bool ok = false;
  int width = 0;
  int height = 0;
  ByteBuffer rgba;
};
using ImageAhead = DecodeAhead<DecodedImage>;
// `keepPixels` false: only the verdict and the size are kept (for a run
// without a renderer, where nothing reads pixels).
std::shared_ptr<ImageAhead> MakeImageAhead(bool keepPixels);

// graphics/: renderer on the core's window; none in a drawing-free run that
// captures nothing. Textures whose bytes were queued in `ahead` take their
// decoded image from it.
IGraphicsManager* CreateGraphicsManager(SDL_Window* window, bool vsync,
                                        std::shared_ptr<ImageAhead> ahead = nullptr);

// Image decoding used by textures (and fuzzed on its own): RGBA8 pixels,
// rows top to bottom, in `rgba` resized to fit (pass the same buffer again to
// reuse its storage). False for anything that is not a readable PNG of at
// most 8192 pixels a side; `rgba` is then unspecified.
bool DecodeImage(const void* data, size_t size, int& width, int& height, ByteBuffer& rgba);
// DecodeImage's verdict and size without the pixels: the image is read row by
// row into one row's room.
bool CheckImage(const void* data, size_t size, int& width, int& height);

}  // namespace Selene::impl
