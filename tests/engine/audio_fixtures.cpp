/*
 * Builds test audio and reads it back. MakeWav writes a 44-byte PCM WAV header and then the
 * samples, using Put and PutLE. EncodeOgg passes stereo frames to the shared Vorbis encoder.
 * DecodeOggReference decodes the bytes with libvorbisfile, which reads through a Memory cursor via
 * MemRead. TestSignal makes interleaved stereo tones, and Render drains a Mixer in uneven pieces
 * into one interleaved buffer.
 */
#include "audio_fixtures.h"

#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace audio_test {
namespace {

void Put(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}
// Writes the lowest `bytes` bytes, least significant first, so -32 as a 16-bit sample comes out as
// E0 FF.
void PutLE(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

struct Memory {
  const std::vector<uint8_t>* bytes;
  size_t pos = 0;
};

// Copies at most what is left after pos and returns whole items read; returning 0 at the end tells
// libvorbisfile the data is over.
size_t MemRead(void* dst, size_t size, size_t count, void* src) {
  auto* m = static_cast<Memory*>(src);
  const size_t n = std::min(size * count, m->bytes->size() - m->pos);
  std::memcpy(dst, m->bytes->data() + m->pos, n);
  m->pos += n;
  return n / size;
}

}  // namespace

std::vector<uint8_t> MakeWav(int rate, int channels, int bits, const std::vector<int>& samples) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * bits / 8);
  std::vector<uint8_t> out;
  Put(out, "RIFF");
  // The 36 counts "WAVE", the 24-byte fmt chunk and the data chunk's 8-byte header.
  PutLE(out, 36 + dataBytes, 4);
  Put(out, "WAVE");
  Put(out, "fmt ");
  PutLE(out, 16, 4);
  PutLE(out, 1, 2);  // PCM
  PutLE(out, channels, 2);
  PutLE(out, rate, 4);
  PutLE(out, rate * channels * bits / 8, 4);
  PutLE(out, channels * bits / 8, 2);
  PutLE(out, bits, 2);
  Put(out, "data");
  PutLE(out, dataBytes, 4);
  for (int s : samples) PutLE(out, static_cast<uint32_t>(s), bits / 8);
  return out;
}

Ogg EncodeOgg(int rate, const std::vector<float>& stereo) {
  return test_support::EncodeVorbis(rate, 2, 0.6f, stereo);
}

std::vector<float> DecodeOggReference(const std::vector<uint8_t>& bytes) {
  Memory memory{&bytes};
  OggVorbis_File vf;
  // With only a read callback, the file is opened unseekable and decoded front to back.
  const ov_callbacks callbacks{MemRead, nullptr, nullptr, nullptr};
  if (ov_open_callbacks(&memory, &vf, nullptr, 0, callbacks) != 0) return {};
  std::vector<float> out;
  for (;;) {
    float** pcm = nullptr;
    int link = 0;
    const long n = ov_read_float(&vf, &pcm, 4096, &link);
    // Stops at the end or on a read error; a failed open returns an empty vector instead.
    if (n <= 0) break;
    for (long i = 0; i < n; ++i) {
      out.push_back(pcm[0][i]);
      out.push_back(pcm[1][i]);
    }
  }
  ov_clear(&vf);
  return out;
}

std::vector<float> TestSignal(int rate, int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  const double pi2 = 2.0 * 3.14159265358979323846;
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    out[2 * i] =
        static_cast<float>(0.4 * std::sin(pi2 * 1000.5 * t) + 0.2 * std::sin(pi2 * 3117 * t));
    out[2 * i + 1] =
        static_cast<float>(0.3 * std::sin(pi2 * 1733 * t) - 0.25 * std::sin(pi2 * 2711 * t));
  }
  return out;
}

std::vector<float> Render(Selene::impl::Mixer& mixer, int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  // Several callbacks' worth in uneven pieces, as a device would ask.
  int done = 0;
  for (int piece = 0; done < frames; piece = (piece + 1) % 3) {
    // Pieces of 300, 737 and 1174 frames repeat, the last cut to what remains, so 1000 frames go
    // as 300 then 700.
    const int n = std::min(frames - done, 300 + 437 * piece);
    mixer.Render(out.data() + 2 * done, n);
    done += n;
  }
  return out;
}

}  // namespace audio_test
