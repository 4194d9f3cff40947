/*
 * Turns mono float samples at kSampleRate into file bytes. EncodeWav writes a 16-bit PCM WAVE file
 * and EncodeVorbis an Ogg Vorbis stream, each built in one byte vector that the helpers append to:
 * little-endian integers, RIFF tags and whole Ogg pages.
 */
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "audio.h"

namespace packgen {
namespace {

void Put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
void Put16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back(static_cast<uint8_t>(x));
  v.push_back(static_cast<uint8_t>(x >> 8));
}
// The four characters of a RIFF tag, one by one (an inserted list makes GCC 12
// warn falsely at -O3).
void PutTag(std::vector<uint8_t>& v, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(tag[i]));
}
void AppendPage(std::vector<uint8_t>& out, const ogg_page& pg) {
  out.insert(out.end(), pg.header, pg.header + pg.header_len);
  out.insert(out.end(), pg.body, pg.body + pg.body_len);
}

}  // namespace

// Two bytes a sample, so 1000 samples give a data size of 2000 and a RIFF size of 2036, which is
// the 44-byte file less the tag and size fields.
std::vector<uint8_t> EncodeWav(const std::vector<float>& samples) {
  const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> v;
  PutTag(v, "RIFF");
  Put32(v, 36 + data);
  PutTag(v, "WAVE");
  PutTag(v, "fmt ");
  Put32(v, 16);
  Put16(v, 1);  // PCM
  Put16(v, 1);  // mono
  Put32(v, kSampleRate);
  Put32(v, kSampleRate * 2);
  Put16(v, 2);
  Put16(v, 16);
  PutTag(v, "data");
  Put32(v, data);
  // Samples are clamped first, so 1.0 gives 32767 and -1.0 gives -32767, stored through the
  // unsigned bit pattern of the signed value.
  for (float s : samples)
    Put16(v, static_cast<uint16_t>(
                 static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
  return v;
}

std::vector<uint8_t> EncodeVorbis(const std::vector<float>& samples, int serial) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  // One channel at the quality argument 0.15; a failure throws before any other state is set up.
  if (vorbis_encode_init_vbr(&vi, 1, kSampleRate, 0.15f)) throw std::runtime_error("vorbis init");
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "packgen");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);

  std::vector<uint8_t> out;
  ogg_packet header, comm, code;
  // Flushing forces the three header packets out as pages of their own, so audio packets start on
  // a page after them.
  vorbis_analysis_headerout(&vd, &vc, &header, &comm, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comm);
  ogg_stream_packetin(&os, &code);
  ogg_page pg;
  while (ogg_stream_flush(&os, &pg)) AppendPage(out, pg);

  const size_t chunk = 4096;
  size_t pos = 0;
  bool eos = false;
  while (!eos) {
    // Slices of at most 4096 samples: 10000 samples go in as 4096, 4096 and 1808, then a pass with
    // n == 0 tells the encoder the input has ended.
    const size_t n = std::min(chunk, samples.size() - pos);
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      std::memcpy(buf[0], samples.data() + pos, n * sizeof(float));
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      pos += n;
    }
    // pageout emits only full pages, so data can stay buffered until the final flush.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &pg)) {
          AppendPage(out, pg);
          if (ogg_page_eos(&pg)) eos = true;
        }
      }
    }
    // Once the input has ended, the flush writes the last partial page; eos is then set anyway, so
    // the loop ends even when no page carried the end-of-stream flag.
    if (n == 0) {
      while (ogg_stream_flush(&os, &pg)) {
        AppendPage(out, pg);
        if (ogg_page_eos(&pg)) eos = true;
      }
      eos = true;
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace packgen
