// Sound test material: WAV files built byte by byte, Ogg Vorbis tracks
// encoded with libvorbisenc, a reference decoder, an IFile held in memory,
// and a way to pull frames out of a mixer.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "audio/mixer.h"
#include "ogg_encode.h"
#include "selene/Selene.h"

namespace audio_test {

// A PCM WAV file; `samples` are interleaved, unsigned 8-bit or signed 16-bit.
std::vector<uint8_t> MakeWav(int rate, int channels, int bits, const std::vector<int>& samples);

using Ogg = test_support::EncodedOgg;
// Encodes interleaved stereo frames.
Ogg EncodeOgg(int rate, const std::vector<float>& stereo);
// Decodes a whole Ogg Vorbis file front to back (independent of the engine).
std::vector<float> DecodeOggReference(const std::vector<uint8_t>& bytes);

// Two tones per channel; neighbouring frames differ by far more than the
// codec's error, so a frame off is visible.
std::vector<float> TestSignal(int rate, int frames);

// `frames` frames rendered by the mixer.
std::vector<float> Render(Selene::impl::Mixer& mixer, int frames);

// An IFile over bytes in memory that reports its destruction and poisons its
// bytes then.
class MemoryFile final : public Selene::IFile {
 public:
  MemoryFile(std::vector<uint8_t> bytes, bool* destroyed)
      : bytes_(std::move(bytes)), destroyed_(destroyed) {}
  int32_t AddRef() override { return ++refs_; }
  int32_t Release() override {
    const int32_t left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  int32_t Refs() const { return refs_; }
  const void* GetData() override { return bytes_.data(); }
  int32_t GetSize() override { return static_cast<int32_t>(bytes_.size()); }
  const char* GetName() override { return "track.ogg"; }

 private:
  ~MemoryFile() override {
    std::fill(bytes_.begin(), bytes_.end(), 0xA5);
    if (destroyed_ != nullptr) *destroyed_ = true;
  }
  std::vector<uint8_t> bytes_;
  bool* destroyed_;
  int32_t refs_ = 1;
};

}  // namespace audio_test
