// Reading an FMF chip map from its bytes. The file, little-endian:
//   0  identifier (4 bytes, not checked)   4  data size (uint32, not used)
//   8  width (uint32)    12 height (uint32)
//   16 chip width, 17 chip height (uint8, not used: chips are 16 by 16)
//   18 layer count (uint8)    19 bits per cell (uint8)
//   20 the cells, one byte each: layer after layer, each layer top row first,
//      each row left to right.
// Whatever the bits per cell (at most 8), a cell takes one byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "stage/map_record.h"

inline constexpr size_t kFmfHeaderSize = 20;
inline constexpr uint32_t kFmfMaxSide = 65535;

// The map the bytes hold, its rows turned so that the file's last row is row
// 0; nothing when the header is out of bounds (no layer, a side of 0 or above
// kFmfMaxSide, more than 8 bits per cell) or the cells run past the end.
// Bytes after the cells are ignored.
std::optional<StageMap> ParseFmf(const uint8_t* data, size_t size);
