// Whole-file decoding of sound effects: WAV (through SDL) or Ogg Vorbis,
// told apart by their magic bytes, into the mix format (interleaved stereo
// float at kMixRate; other rates are converted linearly).
#pragma once

#include <cstddef>

#include "common/uninit_buffer.h"

namespace Selene::impl {

// Sound effects longer than this are refused.
inline constexpr size_t kMaxSoundFrames = 300u * 44100u;

// False for anything that is not a readable WAV or Ogg Vorbis file (or one
// that is too long); an empty sound is valid.
bool DecodeSound(const void* data, size_t size, UninitVector<float>& stereo);

}  // namespace Selene::impl
