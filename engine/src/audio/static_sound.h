// Sound effects: decoded whole at creation, played on a fixed set of layers
// that mix together.
#pragma once

#include <cstddef>
#include <memory>

#include "audio/mixer.h"
#include "common/uninit_buffer.h"
#include "selene/Selene.h"

namespace Selene::impl {

inline constexpr int kStaticSoundLayers = 8;

// A new sound with one reference, mixed by `mixer`; null when the bytes are
// not a readable WAV or Ogg Vorbis file. The bytes are not kept.
IStaticSound* CreateStaticSound(std::shared_ptr<Mixer> mixer, const void* data, size_t size);
// The same from samples already decoded (interleaved stereo at kMixRate).
IStaticSound* CreateStaticSound(std::shared_ptr<Mixer> mixer, UninitVector<float> pcm);

}  // namespace Selene::impl
