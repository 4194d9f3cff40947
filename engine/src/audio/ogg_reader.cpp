/*
 * Decodes an Ogg Vorbis file held in memory through libvorbisfile, whose read, seek and tell
 * callbacks move a cursor over the caller's bytes, which are not copied and must outlive the
 * reader. Open must succeed before Seek, Read or IsWhole do anything. Read interleaves each
 * decoded chunk as stereo frames. IsWhole scans the pages a second time with libogg alone and
 * caches whether their packets add up to the announced length.
 */
#include "audio/ogg_reader.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "audio/mixer.h"

namespace Selene::impl {
namespace {

// See OggReader::IsWhole. Bytes that are no page are skipped, as decoding
// skips them; a page lost to damage, or one of another logical stream,
// leaves a hole in the stream's packets. The packets after the three headers
// each give a quarter of their block and a quarter of the block before.
bool DecodesWhole(const unsigned char* data, size_t size, vorbis_info* info, int64_t frames) {
  constexpr size_t kFeed = 64 * 1024;
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  ogg_stream_state stream{};
  bool started = false;
  bool whole = true;
  int64_t packets = 0;
  long previousBlock = 0;
  int64_t total = 0;
  size_t fed = 0;
  ogg_page page;
  ogg_packet packet;
  while (whole) {
    const int found = ogg_sync_pageseek(&sync, &page);
    // A negative result means bytes were skipped to find a page; look again in the same buffer.
    if (found < 0) continue;
    if (found == 0) {
      if (fed == size) break;  // a page cut off at the end is never read
      const size_t n = std::min(kFeed, size - fed);
      std::memcpy(ogg_sync_buffer(&sync, static_cast<long>(n)), data + fed, n);
      ogg_sync_wrote(&sync, static_cast<long>(n));
      fed += n;
      continue;
    }
    // The first page fixes the stream's serial number; a page of another stream then fails pagein
    // and ends the scan as not whole.
    if (!started) {
      ogg_stream_init(&stream, ogg_page_serialno(&page));
      started = true;
    }
    whole = ogg_stream_pagein(&stream, &page) == 0;
    int got = 0;
    while (whole && (got = ogg_stream_packetout(&stream, &packet)) != 0) {
      // A negative packetout marks a hole from a lost page.
      if (got < 0) {
        whole = false;
      } else if (++packets > 3) {
        const long block = vorbis_packet_blocksize(info, &packet);
        if (block <= 0) whole = false;
        // The first audio packet adds nothing; blocks 256 then 2048 add 64 + 512 = 576 frames.
        if (previousBlock > 0) total += previousBlock / 4 + block / 4;
        previousBlock = block;
      }
    }
  }
  if (started) ogg_stream_clear(&stream);
  ogg_sync_clear(&sync);
  return whole && total >= frames;
}

}  // namespace

OggReader::~OggReader() {
  if (open_) ov_clear(&file_);
}

size_t OggReader::ReadCallback(void* dst, size_t size, size_t count, void* source) {
  auto* s = static_cast<Source*>(source);
  if (size == 0) return 0;
  // Only whole items are copied: with size 4 and 6 bytes left, one item goes out and two bytes
  // stay.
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
  // Targets before the start or past the end are refused: with size 100 and pos 40, SEEK_CUR by
  // -50 fails.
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
  // Set before the checks below so the destructor clears the file even when they fail; a later
  // Open is refused either way.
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
    // Mono plays on both sides; channels past the second are dropped.
    const float* right = info->channels > 1 ? pcm[1] : pcm[0];
    for (long i = 0; i < n; ++i) {
      stereo[2 * (done + i)] = left[i];
      stereo[2 * (done + i) + 1] = right[i];
    }
    done += static_cast<int>(n);
  }
  return done;
}

bool OggReader::IsWhole() {
  if (!open_) return false;
  // Negative means not yet checked, so the page scan runs at most once.
  if (whole_ < 0) {
    whole_ = DecodesWhole(source_.data, source_.size, ov_info(&file_, -1), frames_) ? 1 : 0;
  }
  return whole_ == 1;
}

}  // namespace Selene::impl
