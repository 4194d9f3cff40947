/*
 * Parses FMF bytes into a StageMap. It reads the header fields little-endian, checks their bounds
 * and the length, then copies each layer one row at a time in reverse row order.
 */
#include "stage/fmf_reader.h"

#include <cstring>

namespace {

uint32_t U32At(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

std::optional<StageMap> ParseFmf(const uint8_t* data, size_t size) {
  if (data == nullptr || size < kFmfHeaderSize) return std::nullopt;
  const uint32_t width = U32At(data + 8);
  const uint32_t height = U32At(data + 12);
  const uint32_t layers = data[18];
  const uint32_t bitsPerCell = data[19];
  if (bitsPerCell > 8 || layers == 0) return std::nullopt;
  if (width == 0 || width > kFmfMaxSide || height == 0 || height > kFmfMaxSide) {
    return std::nullopt;
  }
  const uint64_t layerCells = uint64_t{width} * height;
  // size is at least the header here, so the subtraction cannot wrap. The product fits easily in
  // 64 bits, being at most 65535 × 65535 × 255.
  if (size - kFmfHeaderSize < layerCells * layers) return std::nullopt;

  StageMap map;
  map.width = static_cast<int32_t>(width);
  map.height = static_cast<int32_t>(height);
  map.layerCount = static_cast<int32_t>(layers);
  map.cells.resize(static_cast<size_t>(layerCells * layers));
  const uint8_t* from = data + kFmfHeaderSize;
  for (int32_t l = 0; l < map.layerCount; ++l) {
    for (int32_t i = 0; i < map.height; ++i, from += width) {
      // File row i lands on map row height-1-i: with a height of 3, the file's first row becomes
      // row 2 and its last row becomes row 0.
      std::memcpy(&map.At(l, map.height - 1 - i, 0), from, width);
    }
  }
  return map;
}
