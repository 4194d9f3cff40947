// Ogg Vorbis encoding for test material, with libvorbisenc. Depends on no
// game or engine code, so every test folder may link it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace test_support {

struct EncodedOgg {
  std::vector<uint8_t> bytes;
  size_t headerBytes = 0;  // the pages before the first audio page
};

// Encodes interleaved frames of `channels` samples each at VBR `quality`
// (-0.1 to 1.0). Throws std::runtime_error when libvorbisenc refuses the mode.
EncodedOgg EncodeVorbis(int rate, int channels, float quality,
                        const std::vector<float>& interleaved);

}  // namespace test_support
