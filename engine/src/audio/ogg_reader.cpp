#include "audio/ogg_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "audio/mixer.h"

namespace Selene::impl {

OggReader::~OggReader() {
  if (open_) ov_clear(&file_);
}

size_t OggReader::ReadCallback(void* dst, size_t size, size_t count, void* source) {
  auto* s = static_cast<Source*>(source);
  if (size == 0) return 0;
  const size_t items = std::min(count, (s->size - s->pos) / size);
  std::memcpy(dst, s->data + s->pos, items * size);
  s->pos += items * size;
  return items;
}

int OggReader::SeekCallback(void* source, ogg_int64_t offset, int whence) {
  auto* s = static_cast<Source*>(source);
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(s->pos);
  if (whence == SEEK_END) base = static_cast<ogg_int64_t>(s->size);
  if (offset < -base || offset > static_cast<ogg_int64_t>(s->size) - base) return -1;
  s->pos = static_cast<size_t>(base + offset);
  return 0;
}

long OggReader::TellCallback(void* source) {
  return static_cast<long>(static_cast<Source*>(source)->pos);
}

bool OggReader::Open(const void* data, size_t size) {
  if (open_ || data == nullptr) return false;
  source_ = Source{static_cast<const unsigned char*>(data), size, 0};
  const ov_callbacks callbacks{ReadCallback, SeekCallback, nullptr, TellCallback};
  // On failure libvorbisfile clears the file itself.
  if (ov_open_callbacks(&source_, &file_, nullptr, 0, callbacks) != 0) return false;
  open_ = true;
  const vorbis_info* info = ov_info(&file_, -1);
  const ogg_int64_t total = ov_pcm_total(&file_, -1);
  if (info == nullptr || info->channels < 1 || total < 0 || info->rate < kMinSourceRate ||
      info->rate > kMaxSourceRate) {
    return false;
  }
  rate_ = static_cast<int>(info->rate);
  frames_ = total;
  return true;
}

bool OggReader::Seek(int64_t frame) { return open_ && ov_pcm_seek(&file_, frame) == 0; }

int OggReader::Read(float* stereo, int frames) {
  if (!open_) return 0;
  int done = 0;
  while (done < frames) {
    float** pcm = nullptr;
    int link = 0;
    const long n = ov_read_float(&file_, &pcm, frames - done, &link);
    if (n == OV_HOLE) continue;  // a gap in the data; decoding goes on after it
    if (n <= 0) break;
    const vorbis_info* info = ov_info(&file_, link);
    if (info == nullptr || info->channels < 1) break;
    const float* left = pcm[0];
    const float* right = info->channels > 1 ? pcm[1] : pcm[0];
    for (long i = 0; i < n; ++i) {
      stereo[2 * (done + i)] = left[i];
      stereo[2 * (done + i) + 1] = right[i];
    }
    done += static_cast<int>(n);
  }
  return done;
}

}  // namespace Selene::impl
