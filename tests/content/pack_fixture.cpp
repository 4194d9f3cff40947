/*
 * Finds the build and source folders, reads the built pack once, looks its entries up by name, and
 * decodes Ogg Vorbis data held in memory. Pack() keeps the entries in a function-local static, so
 * a pointer from Find stays valid for the whole process. DecodeOgg feeds libvorbisfile from a
 * MemReader through ReadCb and averages the channels into mono.
 */
#include "pack_fixture.h"

#include <vorbis/vorbisfile.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace content_test {

// The environment names the directories; without it they are found from
// this test program (build/tests) and this source file (tests/content).
std::string BinDir() {
  if (const char* d = std::getenv("QV_BIN_DIR")) return d;
  // The test binary sits in build/tests, so two parents up is build, and "bin" lies under it.
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin")
      .string();
}

std::string SourceDir() {
  if (const char* d = std::getenv("QV_SOURCE_DIR")) return d;
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().string();
}

std::string PackPath() { return BinDir() + "/stg0.spb"; }

const std::vector<PackEntry>& Pack() {
  static const std::vector<PackEntry> entries = ReadPack(PackPath());
  return entries;
}

// Linear scan; with duplicate names the first entry wins, and an absent name gives nullptr.
const std::string* Find(const std::string& name) {
  for (const PackEntry& e : Pack())
    if (e.name == name) return &e.data;
  return nullptr;
}

namespace {
struct MemReader {
  const std::string* data;
  size_t pos;
};
size_t ReadCb(void* ptr, size_t size, size_t n, void* src) {
  auto* m = static_cast<MemReader*>(src);
  // pos only ever grows by at most what is left, so left cannot wrap below zero.
  const size_t want = size * n, left = m->data->size() - m->pos;
  const size_t k = want < left ? want : left;
  std::memcpy(ptr, m->data->data() + m->pos, k);
  m->pos += k;
  return size ? k / size : 0;
}
}  // namespace

std::vector<float> DecodeOgg(const std::string& bytes, int* rate) {
  std::vector<float> out;
  MemReader m{&bytes, 0};
  OggVorbis_File vf;
  // With no seek callback the stream is read as unseekable, front to back.
  ov_callbacks cb{ReadCb, nullptr, nullptr, nullptr};
  if (ov_open_callbacks(&m, &vf, nullptr, 0, cb) != 0) return out;
  const vorbis_info* vi = ov_info(&vf, -1);
  // rate is written only when the open succeeds; on failure it keeps its old value.
  if (rate) *rate = static_cast<int>(vi->rate);
  const int channels = vi->channels;
  for (;;) {
    float** pcm;
    int section;
    // n is samples per channel, at most 4096; zero means end of stream, and negative means an
    // error, which also stops decoding.
    const long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n <= 0) break;
    for (long i = 0; i < n; ++i) {
      float v = 0;
      for (int c = 0; c < channels; ++c) v += pcm[c][i];
      // A stereo sample of 0.4 and 0.2 gives 0.3.
      out.push_back(v / channels);
    }
  }
  ov_clear(&vf);
  return out;
}

}  // namespace content_test
