/*
 * Encodes float PCM into an Ogg Vorbis byte stream in memory. The three Vorbis header packets are
 * flushed into pages of their own first, so headerBytes marks where the audio pages begin. The
 * samples then go to the analysis in chunks of 1024 frames, and every finished packet is added to
 * the stream as it comes. A closing zero-length write ends the stream, a last flush emits the
 * partial page, and all codec state is cleared before returning.
 */
#include "ogg_encode.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace test_support {
namespace {

// A page's bytes in the file are its header followed by its body.
void AppendPage(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

EncodedOgg EncodeVorbis(int rate, int channels, float quality,
                        const std::vector<float>& interleaved) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0)
    throw std::runtime_error("vorbisenc");
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // Serial number 1 for the single logical stream.
  ogg_stream_init(&os, 1);

  EncodedOgg result;
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  while (ogg_stream_flush(&os, &page) != 0) AppendPage(result.bytes, page);
  result.headerBytes = result.bytes.size();

  const size_t width = static_cast<size_t>(channels);
  // Trailing samples that do not fill a frame are dropped; for example, 5 floats with 2 channels
  // give 2 frames.
  const size_t frames = interleaved.size() / width;
  constexpr size_t kChunk = 1024;
  for (size_t at = 0;; at += kChunk) {
    // The frames left, capped at 1024; the inner min keeps the subtraction from wrapping. For 2500
    // frames this gives 1024, 1024 and 452, then 0.
    const size_t n = std::min(kChunk, frames - std::min(at, frames));
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i) {
        // Deinterleaves the samples, since the analysis buffer holds one array per channel.
        for (size_t c = 0; c < width; ++c) buffer[c][i] = interleaved[width * (at + i) + c];
      }
    }
    // The pass after the last data chunk writes 0; with no frames at all, the first pass does.
    vorbis_analysis_wrote(&vd, static_cast<int>(n));  // 0 ends the stream
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page) != 0) AppendPage(result.bytes, page);
      }
    }
    // Breaks only after the end-of-stream pass has drained the final blocks and packets.
    if (n == 0) break;
  }
  while (ogg_stream_flush(&os, &page) != 0) AppendPage(result.bytes, page);

  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return result;
}

}  // namespace test_support
