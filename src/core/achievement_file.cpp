#include "core/achievement_file.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace {

constexpr std::string_view kTag = "S0A_";
// The gzip magic and the deflate method, the bytes the tag stands in for.
constexpr std::string_view kGzipStart = "\x1f\x8b\x08";
// Flags 0, modification time 0, extra flags 0, operating system 255.
constexpr std::string_view kGzipHeaderRest{"\x00\x00\x00\x00\x00\x00\xff", 7};

void AppendUint32(std::string &out, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// The raw deflate stream of `content` at zlib's default level, window and
// memory level.
std::optional<std::string> Deflate(std::string_view content) {
  z_stream z{};
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    return std::nullopt;
  }
  std::string out(deflateBound(&z, static_cast<uLong>(content.size())), '\0');
  z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(content.data()));
  z.avail_in = static_cast<uInt>(content.size());
  z.next_out = reinterpret_cast<Bytef *>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (result != Z_STREAM_END)
    return std::nullopt;
  return out;
}

} // namespace

std::optional<std::string> ReadAcvFile(const std::string &path, size_t limit) {
  std::ifstream file(path, std::ios::binary);
  if (!file)
    return std::nullopt;
  const std::string bytes{std::istreambuf_iterator<char>(file),
                          std::istreambuf_iterator<char>()};
  if (bytes.size() < kTag.size() ||
      std::string_view(bytes).substr(0, kTag.size()) != kTag) {
    return std::nullopt;
  }
  std::string member(kGzipStart);
  member.append(bytes, kTag.size());

  z_stream z{};
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
    return std::nullopt; // gzip only
  z.next_in = reinterpret_cast<Bytef *>(member.data());
  z.avail_in = static_cast<uInt>(member.size());
  std::string content;
  std::array<char, 4096> chunk;
  int result = Z_OK;
  // Inflate to the end, so that the CRC and the length are checked, keeping
  // only the first `limit` bytes.
  while (result == Z_OK) {
    z.next_out = reinterpret_cast<Bytef *>(chunk.data());
    z.avail_out = static_cast<uInt>(chunk.size());
    result = inflate(&z, Z_NO_FLUSH);
    const size_t produced = chunk.size() - z.avail_out;
    if (content.size() < limit)
      content.append(chunk.data(), std::min(produced, limit - content.size()));
  }
  inflateEnd(&z);
  if (result != Z_STREAM_END)
    return std::nullopt;
  return content;
}

bool WriteAcvFile(const std::string &path, std::string_view content) {
  const std::optional<std::string> deflated = Deflate(content);
  if (!deflated)
    return false;
  std::string bytes(kTag);
  bytes.append(kGzipHeaderRest);
  bytes.append(*deflated);
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, reinterpret_cast<const Bytef *>(content.data()),
              static_cast<uInt>(content.size()));
  AppendUint32(bytes, static_cast<uint32_t>(crc));
  AppendUint32(bytes, static_cast<uint32_t>(content.size()));

  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file)
    return false;
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  return static_cast<bool>(file);
}
