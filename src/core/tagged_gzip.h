// The container of the replay files and "acv.dat": one gzip member whose
// first three bytes (1F 8B 08, the magic and the deflate method) are replaced
// by a four-byte tag. Both directions work on bytes in memory; the files are
// read and written whole through platform/files.h.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// What the bytes of a container decode to.
struct TaggedGzipContent {
  // The content that inflated, at most the limit asked for.
  std::string content;
  // Empty for a sound member; otherwise why the rest of it is refused: zlib's
  // word for the damage, "unexpected end of file", or "content longer than N
  // bytes".
  std::string damage;
  // The bytes left after a sound member ends (0 when it is damaged).
  size_t trailingBytes = 0;
};

// Decodes a container. The first four bytes are skipped unread (any tag is
// taken), the gzip magic and method stand in their place, and the member is
// inflated with its header, CRC and length checked. What inflates before a
// damage is kept; inflating stops once the content passes `limit` bytes,
// which is a damage too, so a small file cannot inflate into a large buffer.
TaggedGzipContent DecodeTaggedGzip(std::string_view file, size_t limit);

// The bytes of a container holding `content`: the four bytes of `tag`, then a
// gzip member with the default parameters (level 6, no name, time 0,
// operating system 255) less its first three bytes. Nothing when zlib cannot
// compress (out of memory).
std::optional<std::string> EncodeTaggedGzip(std::string_view tag, std::string_view content);

// Replaces the file at `path` with the encoded `content`, whole or not at all
// (platform::WriteFileAtomically). False, reported on standard output, when
// it cannot be written.
bool WriteTaggedGzipFile(const std::string& path, std::string_view tag, std::string_view content);
