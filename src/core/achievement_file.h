// The file "acv.dat": one gzip member whose first three bytes (1F 8B 08, the
// magic and the deflate method) are replaced by a four-byte tag, "S0A_" when
// written. Its content is the achievement states, little-endian int32 in id
// order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the bytes of an "acv.dat" decode to.
struct AcvContent {
  // The content that inflated, at most the limit asked for.
  std::string content;
  // Empty for a sound file; otherwise why the rest of it is refused: zlib's
  // word for the damage, "unexpected end of file", or "content longer than N
  // bytes".
  std::string damage;
};

// Decodes the bytes of an "acv.dat". The first four bytes are skipped unread
// (any tag is taken, as the format's reader compares nothing), the gzip magic
// and method stand in their place, and the member is inflated with its
// header, CRC and length checked. What inflates before a damage is kept;
// inflating stops once the content passes `limit` bytes, which is a damage
// too, so a small file cannot inflate into a large buffer.
AcvContent DecodeAcvFile(std::string_view file, size_t limit);

// The bytes of an "acv.dat" holding `content`: the tag "S0A_" and a gzip
// member with the default parameters (level 6, no name, time 0, operating
// system 255). Nothing when zlib cannot compress (out of memory).
std::optional<std::string> EncodeAcvFile(std::string_view content);

// Replaces the file at `path` with the encoded `content`, whole or not at all
// (platform::WriteFileAtomically). False, reported on standard output, when
// it cannot be written.
bool WriteAcvFile(const std::string& path, std::string_view content);

// The `count` states of a content in id order. Where the content ends early
// the remaining states are 0, and a value cut short keeps the bytes there
// (little-endian, the rest 0). Bytes after the last state are ignored.
std::vector<int32_t> ParseAcvStates(std::string_view content, size_t count);
// The content for `states`: four little-endian bytes each.
std::string SerializeAcvStates(const std::vector<int32_t>& states);
