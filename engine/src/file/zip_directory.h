// The parts of a ZIP archive's layout that libzip does not expose: the
// central directory's record of each entry and where a stored entry's bytes
// lie, so that they can be read in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Selene::impl {

struct CentralEntry {
  uint16_t method;
  uint32_t crc;
  uint32_t compressedSize;
  uint32_t size;
  uint32_t localHeader;  // offset of the entry's local header
};

// The central directory's entries in its own order (libzip's index order).
// Empty when the end record or an entry cannot be read within the bytes, or
// the archive needs ZIP64 fields.
std::vector<CentralEntry> ReadCentralDirectory(const uint8_t* data, size_t size);

// The first of the `entrySize` bytes of an entry stored without compression
// whose local header starts at `localHeader`. Null unless a local header is
// there, records the entry as stored, and the data lies wholly inside the
// archive's `size` bytes.
const uint8_t* StoredData(const uint8_t* data, size_t size, uint64_t localHeader,
                          uint64_t entrySize);

}  // namespace Selene::impl
