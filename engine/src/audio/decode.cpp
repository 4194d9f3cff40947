#include "audio/decode.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "audio/mixer.h"
#include "audio/ogg_reader.h"
#include "audio/resampler.h"
#include "common/factories.h"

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
void ToMixRate(UninitVector<float>& stereo, int rate) {
  if (rate == kMixRate || stereo.empty()) return;
  UninitVector<float> in;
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

bool DecodeOgg(const void* data, size_t size, UninitVector<float>& stereo) {
  OggReader reader;
  if (!reader.Open(data, size)) return false;
  const size_t limit = MaxSourceFrames(reader.Rate());
  if (static_cast<uint64_t>(reader.Frames()) > limit) return false;
  constexpr int kChunk = 4096;
  // Room for the announced length and the final empty read at once; a stream
  // that yields more than it announced still grows chunk by chunk.
  stereo.resize((static_cast<size_t>(reader.Frames()) + kChunk) * kMixChannels);
  size_t frames = 0;
  for (;;) {
    if ((frames + kChunk) * kMixChannels > stereo.size()) {
      stereo.resize((frames + kChunk) * kMixChannels);
    }
    const int got = reader.Read(stereo.data() + frames * kMixChannels, kChunk);
    frames += got;
    if (frames > limit) return false;
    if (got == 0) break;
  }
  stereo.resize(frames * kMixChannels);
  ToMixRate(stereo, reader.Rate());
  return true;
}

uint32_t ReadLE32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void WriteLE32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// A copy of a RIFF file whose chunk sizes are cut to the bytes actually
// there: SDL allocates a chunk's declared size before reading it, so a few
// bytes declaring gigabytes would otherwise cost gigabytes.
std::vector<uint8_t> WithChunkSizesClamped(const void* data, size_t size) {
  std::vector<uint8_t> riff(static_cast<const uint8_t*>(data),
                            static_cast<const uint8_t*>(data) + size);
  size_t pos = 4;  // the RIFF size field, then each chunk's
  while (pos + 4 <= riff.size()) {
    const size_t available = riff.size() - (pos + 4);
    const uint32_t length = ReadLE32(&riff[pos]);
    if (length > available) WriteLE32(&riff[pos], static_cast<uint32_t>(available));
    if (pos == 4) {
      pos = 12 + 4;  // past "WAVE" and the first chunk's id
    } else {
      const size_t chunk = std::min<size_t>(length, available);
      pos += 4 + chunk + (chunk & 1) + 4;
    }
  }
  return riff;
}

bool DecodeWav(const void* data, size_t size, UninitVector<float>& stereo) {
  if (size > INT_MAX) return false;
  const std::vector<uint8_t> riff = WithChunkSizesClamped(data, size);
  SDL_RWops* rw = SDL_RWFromConstMem(riff.data(), static_cast<int>(riff.size()));
  if (rw == nullptr) return false;
  SDL_AudioSpec wav{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV_RW(rw, 1, &wav, &buffer, &length) == nullptr) return false;
  const size_t frameBytes = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
  SDL_AudioCVT cvt{};
  bool ok = wav.freq >= kMinSourceRate && wav.freq <= kMaxSourceRate && frameBytes > 0 &&
            length / frameBytes <= MaxSourceFrames(wav.freq) &&
            SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS, kMixChannels,
                              wav.freq) >= 0;
  stereo.clear();
  const size_t frames = ok ? length / frameBytes : 0;
  if (frames > 0) {
    UninitVector<Uint8> work(frames * frameBytes * static_cast<size_t>(cvt.len_mult));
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
  ToMixRate(stereo, wav.freq);
  return true;
}

}  // namespace

bool DecodeSound(const void* data, size_t size, UninitVector<float>& stereo) {
  if (data == nullptr) return false;
  if (HasMagic(data, size, 0, "RIFF") && HasMagic(data, size, 8, "WAVE")) {
    return DecodeWav(data, size, stereo);
  }
  if (HasMagic(data, size, 0, "OggS")) return DecodeOgg(data, size, stereo);
  return false;
}

std::shared_ptr<SoundAhead> MakeSoundAhead() {
  // SDL picks its sample converters on first use without a lock: two workers
  // decoding their first WAVs at once could see them half chosen and fail a
  // sound now and then. Pick them here, before any worker starts.
  SDL_AudioCVT warmUp{};
  SDL_BuildAudioCVT(&warmUp, AUDIO_S16SYS, 1, kMixRate, AUDIO_F32SYS, kMixChannels, kMixRate);
  return std::make_shared<SoundAhead>([](const void* data, size_t size) {
    DecodedSound sound;
    sound.ok = DecodeSound(data, size, sound.pcm);
    return sound;
  });
}

}  // namespace Selene::impl
