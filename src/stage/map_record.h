// The chip map of a stage: layers of rows of one-byte cells. Row 0 is the
// bottom row of the map, and rows grow upwards. The last layer is the spawn
// layer, whose cells place background items; the layers before it are drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct StageMap {
  // Cells, layer after layer, each layer row 0 first, each row left to right.
  std::vector<uint8_t> cells;
  int32_t width = 0;
  int32_t height = 0;
  int32_t layerCount = 0;  // 0 for an empty map

  // The cell at (row, column) of `layer`; all three must lie in the map.
  uint8_t& At(int32_t layer, int32_t row, int32_t column) {
    return cells[Index(layer, row, column)];
  }
  uint8_t At(int32_t layer, int32_t row, int32_t column) const {
    return cells[Index(layer, row, column)];
  }

 private:
  size_t Index(int32_t layer, int32_t row, int32_t column) const {
    return (static_cast<size_t>(layer) * static_cast<size_t>(height) + static_cast<size_t>(row)) *
               static_cast<size_t>(width) +
           static_cast<size_t>(column);
  }
};

// Cell values with a fixed meaning.
inline constexpr uint8_t kMapCellEmpty = 255;    // empty in every layer
inline constexpr uint8_t kMapCellBlank = 15;     // also empty in a drawing layer
inline constexpr uint8_t kMapCellAnimated = 96;  // the five-frame chip
