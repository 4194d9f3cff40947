// The file "acv.dat": one gzip member whose first three bytes (1F 8B 08, the
// magic and the deflate method) are replaced by the four-byte tag "S0A_".
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The uncompressed content of the file at `path`; nothing when the file
// cannot be read, is shorter than the tag, carries another tag, or does not
// hold a sound gzip member (header, deflate data, CRC and length checked).
// Only the first `limit` bytes of the content are kept.
std::optional<std::string> ReadAcvFile(const std::string &path, size_t limit);

// Replaces the file at `path` with `content` in the tagged container: a gzip
// member with the default parameters (level 6, no name, time 0, operating
// system 255). False when the file cannot be written.
bool WriteAcvFile(const std::string &path, std::string_view content);
