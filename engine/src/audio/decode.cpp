#include "audio/decode.h"

#include <SDL.h>

#include <climits>
#include <cstring>

#include "audio/mixer.h"
#include "audio/ogg_reader.h"
#include "audio/resampler.h"

namespace Selene::impl {
namespace {

bool HasMagic(const void* data, size_t size, size_t at, const char* magic) {
  const size_t n = std::strlen(magic);
  return size >= at + n && std::memcmp(static_cast<const char*>(data) + at, magic, n) == 0;
}

// Source frames that still fit kMaxSoundFrames once converted to kMixRate.
size_t MaxSourceFrames(int rate) {
  return static_cast<size_t>(static_cast<double>(kMaxSoundFrames) * rate / kMixRate);
}

// Converts stereo frames at `rate` to kMixRate.
void ToMixRate(std::vector<float>& stereo, int rate) {
  if (rate == kMixRate || stereo.empty()) return;
  std::vector<float> in;
  in.swap(stereo);
  const size_t inFrames = in.size() / kMixChannels;
  stereo.resize((inFrames * kMixRate / rate + 1) * kMixChannels);
  size_t pos = 0;
  auto pull = [&](float* dst, int frames) {
    const size_t n = std::min(static_cast<size_t>(frames), inFrames - pos);
    std::memcpy(dst, in.data() + pos * kMixChannels, n * kMixChannels * sizeof(float));
    pos += n;
    return static_cast<int>(n);
  };
  LinearResampler resampler(rate, kMixRate);
  const size_t outFrames = stereo.size() / kMixChannels;
  size_t done = 0;
  while (done < outFrames) {
    const int want = static_cast<int>(std::min<size_t>(outFrames - done, 4096));
    const int got = resampler.Render(stereo.data() + done * kMixChannels, want, pull);
    done += got;
    if (got < want) break;
  }
  stereo.resize(done * kMixChannels);
}

bool DecodeOgg(const void* data, size_t size, std::vector<float>& stereo) {
  OggReader reader;
  if (!reader.Open(data, size)) return false;
  const size_t limit = MaxSourceFrames(reader.Rate());
  if (static_cast<uint64_t>(reader.Frames()) > limit) return false;
  stereo.clear();
  constexpr int kChunk = 4096;
  size_t frames = 0;
  for (;;) {
    stereo.resize((frames + kChunk) * kMixChannels);
    const int got = reader.Read(stereo.data() + frames * kMixChannels, kChunk);
    frames += got;
    if (frames > limit) return false;
    if (got == 0) break;
  }
  stereo.resize(frames * kMixChannels);
  ToMixRate(stereo, reader.Rate());
  return true;
}

bool DecodeWav(const void* data, size_t size, std::vector<float>& stereo) {
  if (size > INT_MAX) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (rw == nullptr) return false;
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length) == nullptr) return false;
  const size_t frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
  SDL_AudioCVT cvt{};
  bool ok = spec.freq >= kMinSourceRate && spec.freq <= kMaxSourceRate && frameBytes > 0 &&
            length / frameBytes <= MaxSourceFrames(spec.freq) &&
            SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS,
                              kMixChannels, spec.freq) >= 0;
  stereo.clear();
  const size_t frames = ok ? length / frameBytes : 0;
  if (frames > 0) {
    std::vector<Uint8> work(frames * frameBytes * static_cast<size_t>(cvt.len_mult));
    std::memcpy(work.data(), buffer, frames * frameBytes);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(frames * frameBytes);
    ok = cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0;
    if (ok) {
      const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : frames * frameBytes;
      stereo.resize(bytes / (sizeof(float) * kMixChannels) * kMixChannels);
      std::memcpy(stereo.data(), work.data(), stereo.size() * sizeof(float));
    }
  }
  SDL_FreeWAV(buffer);
  if (!ok) return false;
  ToMixRate(stereo, spec.freq);
  return true;
}

}  // namespace

bool DecodeSound(const void* data, size_t size, std::vector<float>& stereo) {
  if (data == nullptr) return false;
  if (HasMagic(data, size, 0, "RIFF") && HasMagic(data, size, 8, "WAVE")) {
    return DecodeWav(data, size, stereo);
  }
  if (HasMagic(data, size, 0, "OggS")) return DecodeOgg(data, size, stereo);
  return false;
}

}  // namespace Selene::impl
