/*
 * Parses the ZIP end record and central directory straight from the archive bytes, and locates a
 * stored entry's data behind its local header.
 */
#include "file/zip_directory.h"

#include <algorithm>

namespace Selene::impl {
namespace {

constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr size_t kEndSize = 22;
constexpr size_t kCentralSize = 46;
constexpr size_t kLocalSize = 30;
constexpr size_t kMaxCommentSize = 0xffff;

// Fields are little-endian; the top byte is widened to uint32_t before it is shifted into bit 31.
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Read32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

std::vector<CentralEntry> ReadCentralDirectory(const uint8_t* data, size_t size) {
  if (data == nullptr || size < kEndSize) return {};
  // The end record is the last one whose comment reaches exactly to the end.
  const size_t lowest = size - kEndSize - std::min(size - kEndSize, kMaxCommentSize);
  const uint8_t* end = nullptr;
  // Scanning backwards finds the last candidate, and the comment-length test rejects signature
  // bytes that happen to lie inside a comment.
  for (size_t at = size - kEndSize + 1; at-- > lowest;) {
    if (Read32(data + at) == kEndSignature && at + kEndSize + Read16(data + at + 20) == size) {
      end = data + at;
      break;
    }
  }
  if (end == nullptr) return {};
  const uint16_t count = Read16(end + 10);
  const uint32_t offset = Read32(end + 16);
  if (count == 0xffff || offset == 0xffffffff) return {};  // ZIP64

  std::vector<CentralEntry> entries;
  entries.reserve(count);
  // Held in 64 bits so that the offset plus record lengths cannot wrap.
  uint64_t at = offset;
  for (uint16_t i = 0; i < count; ++i) {
    if (at + kCentralSize > size || Read32(data + at) != kCentralSignature) return {};
    const uint8_t* p = data + at;
    entries.push_back(
        {Read16(p + 10), Read32(p + 16), Read32(p + 20), Read32(p + 24), Read32(p + 42)});
    // Each record is followed by its name, extra field and comment, whose lengths are at offsets
    // 28, 30 and 32.
    at += kCentralSize + Read16(p + 28) + Read16(p + 30) + Read16(p + 32);
    if (at > size) return {};
  }
  return entries;
}

const uint8_t* StoredData(const uint8_t* data, size_t size, uint64_t localHeader,
                          uint64_t entrySize) {
  // Subtracting only after the range test keeps localHeader + kLocalSize from overflowing.
  if (data == nullptr || localHeader > size || size - localHeader < kLocalSize) return nullptr;
  const uint8_t* p = data + localHeader;
  if (Read32(p) != kLocalSignature || Read16(p + 8) != 0) return nullptr;
  // The local header's own name and extra lengths decide where the data starts, and they can
  // differ from the central record's.
  const uint64_t start = localHeader + kLocalSize + Read16(p + 26) + Read16(p + 28);
  if (start > size || size - start < entrySize) return nullptr;
  return data + start;
}

}  // namespace Selene::impl
