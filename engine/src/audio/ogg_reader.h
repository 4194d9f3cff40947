// Incremental Ogg Vorbis decoding over bytes in memory (libvorbisfile).
// The bytes are not copied: they must stay alive and unchanged while the
// reader is open.
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstddef>
#include <cstdint>

namespace Selene::impl {

class OggReader {
 public:
  OggReader() = default;
  OggReader(const OggReader&) = delete;
  OggReader& operator=(const OggReader&) = delete;
  ~OggReader();

  // False when the bytes are not a readable Ogg Vorbis stream, its length
  // is unknown or its sample rate is outside the accepted range.
  bool Open(const void* data, size_t size);
  int Rate() const { return rate_; }
  int64_t Frames() const { return frames_; }  // length of the track

  // Moves to `frame` exactly; false on failure.
  bool Seek(int64_t frame);
  // Decodes up to `frames` interleaved stereo frames (mono is doubled, more
  // than two channels keep the first two); 0 at the end or on damaged data.
  int Read(float* stereo, int frames);

  // True when decoding gives the whole stated length from wherever it
  // starts, so the track can be followed by counting frames alone: every
  // page is intact and in sequence, all of one logical stream, and its audio
  // packets, each one the decoder takes, add up to at least Frames(). False
  // for a track damaged inside, which Read leaves where its data gives out.
  // Found on the first call by a pass over the bytes that decodes nothing.
  bool IsWhole();

 private:
  struct Source {
    const unsigned char* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
  };
  static size_t ReadCallback(void* dst, size_t size, size_t count, void* source);
  static int SeekCallback(void* source, ogg_int64_t offset, int whence);
  static long TellCallback(void* source);

  Source source_;
  OggVorbis_File file_{};
  bool open_ = false;
  int rate_ = 0;
  int64_t frames_ = 0;
  int whole_ = -1;  // IsWhole's answer; -1 not found yet
};

}  // namespace Selene::impl
