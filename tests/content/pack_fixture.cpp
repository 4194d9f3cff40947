#include "pack_fixture.h"

#include <SDL_image.h>
#include <vorbis/vorbisfile.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace content_test {

// The environment names the directories; without it they are found from
// this test program (build/tests) and this source file (tests/content).
std::string BinDir() {
  if (const char* d = std::getenv("QV_BIN_DIR")) return d;
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin")
      .string();
}

std::string SourceDir() {
  if (const char* d = std::getenv("QV_SOURCE_DIR")) return d;
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().string();
}

std::string PackPath() { return BinDir() + "/stg0.spb"; }

std::vector<PackEntry> ReadPack(const std::string& path) {
  std::vector<PackEntry> out;
  int err = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &err);
  if (!za) return out;
  const zip_int64_t n = zip_get_num_entries(za, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0) continue;
    zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
    if (!f) continue;
    std::string data(st.size, '\0');
    const zip_int64_t got = zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    if (got == static_cast<zip_int64_t>(st.size)) out.push_back({st.name, std::move(data)});
  }
  zip_close(za);
  return out;
}

const std::vector<PackEntry>& Pack() {
  static const std::vector<PackEntry> entries = ReadPack(PackPath());
  return entries;
}

const std::string* Find(const std::string& name) {
  for (const PackEntry& e : Pack())
    if (e.name == name) return &e.data;
  return nullptr;
}

bool Picture::AnyOpaque(int x, int y, int w, int h) const {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i)
      if (i >= 0 && j >= 0 && i < width && j < height && Alpha(i, j)) return true;
  return false;
}

std::optional<Picture> DecodePng(const std::string& bytes) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* s = rw ? IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr;
  if (!s) return std::nullopt;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(s);
  if (!c) return std::nullopt;
  Picture p;
  p.width = c->w;
  p.height = c->h;
  p.rgba.resize(static_cast<size_t>(c->w) * c->h * 4);
  for (int y = 0; y < c->h; ++y)
    std::memcpy(&p.rgba[static_cast<size_t>(y) * c->w * 4],
                static_cast<uint8_t*>(c->pixels) + y * c->pitch, static_cast<size_t>(c->w) * 4);
  SDL_FreeSurface(c);
  return p;
}

namespace {
struct MemReader {
  const std::string* data;
  size_t pos;
};
size_t ReadCb(void* ptr, size_t size, size_t n, void* src) {
  auto* m = static_cast<MemReader*>(src);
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
  ov_callbacks cb{ReadCb, nullptr, nullptr, nullptr};
  if (ov_open_callbacks(&m, &vf, nullptr, 0, cb) != 0) return out;
  const vorbis_info* vi = ov_info(&vf, -1);
  if (rate) *rate = static_cast<int>(vi->rate);
  const int channels = vi->channels;
  for (;;) {
    float** pcm;
    int section;
    const long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n <= 0) break;
    for (long i = 0; i < n; ++i) {
      float v = 0;
      for (int c = 0; c < channels; ++c) v += pcm[c][i];
      out.push_back(v / channels);
    }
  }
  ov_clear(&vf);
  return out;
}

}  // namespace content_test
