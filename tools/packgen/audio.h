// Sound generation: the sound effects (WAV) and the music streams (Ogg
// Vorbis), all synthesised from parameters, 44100 Hz mono.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace packgen {

constexpr int kSampleRate = 44100;

struct SoundFile {
  std::string name;
  std::vector<uint8_t> bytes;
};

// The 17 effects in id order (0..16).
std::vector<SoundFile> BuildSoundEffects();

// The music streams described by the song file, encoded in parallel. Each
// stream's loop section is periodic to the sample, so the jump from the loop
// end back to the loop start is seamless.
std::vector<SoundFile> BuildMusic(const std::string& songFile);

// Helpers shared by the two generators.
std::vector<uint8_t> EncodeWav(const std::vector<float>& samples);
std::vector<uint8_t> EncodeVorbis(const std::vector<float>& samples, int serial);
inline int64_t SecondsToSamples(double s) { return static_cast<int64_t>(s * kSampleRate + 0.5); }

}  // namespace packgen
