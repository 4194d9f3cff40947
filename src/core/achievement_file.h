// The file "acv.dat": the tagged gzip container of core/tagged_gzip.h, tag
// "S0A_" when written. Its content is the achievement states, little-endian
// int32 in id order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/tagged_gzip.h"

// What the bytes of an "acv.dat" decode to (bytes after the member are
// ignored).
using AcvContent = TaggedGzipContent;

// Decodes the bytes of an "acv.dat" (see DecodeTaggedGzip): what inflates
// before a damage is kept, at most `limit` bytes.
AcvContent DecodeAcvFile(std::string_view file, size_t limit);

// The bytes of an "acv.dat" holding `content`, tagged "S0A_". Nothing when
// zlib cannot compress (out of memory).
std::optional<std::string> EncodeAcvFile(std::string_view content);

// Replaces the file at `path` with the encoded `content`, whole or not at all;
// false, reported on standard output, when it cannot be written.
bool WriteAcvFile(const std::string& path, std::string_view content);

// The `count` states of a content in id order. Where the content ends early
// the remaining states are 0, and a value cut short keeps the bytes there
// (little-endian, the rest 0). Bytes after the last state are ignored.
std::vector<int32_t> ParseAcvStates(std::string_view content, size_t count);
// The content for `states`: four little-endian bytes each.
std::string SerializeAcvStates(const std::vector<int32_t>& states);
