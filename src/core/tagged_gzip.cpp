/*
 * Reads and writes a gzip member whose first three bytes are replaced by a four-byte tag. Decoding
 * puts the magic and method back in front of the bytes after the tag, then lets zlib inflate that
 * stream in growing steps, up to one byte past the caller's limit. Encoding deflates raw data,
 * then builds the header rest, the deflate data and the CRC-32 and length trailer by hand behind
 * the tag.
 */
#include "core/tagged_gzip.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/files.h"

namespace {

constexpr size_t kTagBytes = 4;
// The gzip magic and the deflate method, the bytes the tag stands in for.
constexpr std::string_view kGzipStart = "\x1f\x8b\x08";
// Flags 0, modification time 0, extra flags 0, operating system 255.
constexpr std::string_view kGzipHeaderRest{"\x00\x00\x00\x00\x00\x00\xff", 7};
// Inflated content grows by this much at a time, so a short content never
// costs a buffer of the whole limit.
constexpr size_t kInflateStep = 64 * 1024;

void AppendUint32(std::string& out, uint32_t v) {
  // Little-endian, as gzip needs: 0x12345678 is written as the bytes 78 56 34 12.
  for (size_t i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// The raw deflate stream of `content` at zlib's default level, window and
// memory level.
std::optional<std::string> Deflate(std::string_view content) {
  // A negative window size asks for raw deflate with no zlib wrapper, since the gzip header and
  // trailer are added by hand.
  z_stream z{};
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    return std::nullopt;
  }
  // deflateBound leaves room for one Z_FINISH call to finish. A call that does not reach
  // Z_STREAM_END gives nothing.
  std::string out(deflateBound(&z, static_cast<uLong>(content.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
  z.avail_in = static_cast<uInt>(content.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (result != Z_STREAM_END) return std::nullopt;
  return out;
}

}  // namespace

TaggedGzipContent DecodeTaggedGzip(std::string_view file, size_t limit) {
  std::string member(kGzipStart);
  // A file of four bytes or fewer leaves only the three magic bytes. inflate then runs out of
  // input and reports Z_BUF_ERROR, which becomes "unexpected end of file".
  if (file.size() > kTagBytes) member.append(file.substr(kTagBytes));

  TaggedGzipContent decoded;
  z_stream z{};
  // Adding 16 to the window size makes zlib expect a gzip header and check the CRC and length
  // trailer.
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) {  // gzip only
    decoded.damage = "zlib cannot start";
    return decoded;
  }
  z.next_in = reinterpret_cast<Bytef*>(member.data());
  z.avail_in = static_cast<uInt>(member.size());
  // One byte past the limit tells a longer content.
  const size_t capacity = limit + 1;
  std::string& content = decoded.content;
  int result = Z_OK;
  // Stops at the member's end, at an error, or once limit + 1 bytes are out. For a limit of 100,
  // content of 101 or more bytes stops the loop at 101, is marked too long, and is trimmed to 100
  // below.
  while (result == Z_OK && z.total_out < capacity) {
    const size_t have = z.total_out;
    // The buffer grows by 64 KiB per step. For a 1 MiB limit it goes 64 KiB, then 128 KiB, and so
    // on; for a limit of 100 it is set to 101 bytes at once.
    content.resize(std::min(capacity, have + kInflateStep));
    z.next_out = reinterpret_cast<Bytef*>(content.data() + have);
    z.avail_out = static_cast<uInt>(content.size() - have);
    result = inflate(&z, Z_NO_FLUSH);
  }
  const size_t produced = z.total_out;
  if (produced > limit) {
    decoded.damage = "content longer than " + std::to_string(limit) + " bytes";
  } else if (result == Z_BUF_ERROR) {
    decoded.damage = "unexpected end of file";
  } else if (result != Z_STREAM_END) {
    decoded.damage = z.msg != nullptr ? z.msg : "zlib error " + std::to_string(result);
  } else {
    // After the member's end, avail_in is the number of bytes that follow its trailer.
    decoded.trailingBytes = z.avail_in;
  }
  inflateEnd(&z);
  content.resize(std::min(produced, limit));
  return decoded;
}

std::optional<std::string> EncodeTaggedGzip(std::string_view tag, std::string_view content) {
  const std::optional<std::string> deflated = Deflate(content);
  if (!deflated) return std::nullopt;
  // The tag is cut to four bytes and padded with spaces, so "ab" becomes "ab" plus two spaces.
  std::string bytes(tag.substr(0, kTagBytes));
  bytes.resize(kTagBytes, ' ');
  // Together with the three bytes the tag replaces, this gives the 10-byte gzip header.
  bytes.append(kGzipHeaderRest);
  bytes.append(*deflated);
  uLong crc = crc32(0L, Z_NULL, 0);
  crc =
      crc32(crc, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size()));
  // The gzip trailer holds the CRC-32 of the uncompressed content, then its length, both
  // little-endian.
  AppendUint32(bytes, static_cast<uint32_t>(crc));
  AppendUint32(bytes, static_cast<uint32_t>(content.size()));
  return bytes;
}

bool WriteTaggedGzipFile(const std::string& path, std::string_view tag, std::string_view content) {
  const std::optional<std::string> bytes = EncodeTaggedGzip(tag, content);
  if (!bytes) {
    std::printf("cannot write %s: zlib cannot compress\n", path.c_str());
    std::fflush(stdout);
    return false;
  }
  return platform::WriteFileAtomically(path, *bytes);
}
