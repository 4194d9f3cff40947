// Music streams: Ogg Vorbis decoded bit by bit on the mixing thread, played
// through a list of blocks with sample-accurate loop points. A mixer that is
// only advanced (nobody hears it) moves a whole track through its blocks
// without decoding it.
#pragma once

#include <memory>

#include "audio/mixer.h"
#include "selene/Selene.h"

namespace Selene::impl {

// A new stream with one reference over the bytes of `file`, which the stream
// keeps a reference to; null when the file is not a readable Ogg Vorbis
// track.
IStreamSound* CreateOggStream(std::shared_ptr<Mixer> mixer, IFile* file);

}  // namespace Selene::impl
