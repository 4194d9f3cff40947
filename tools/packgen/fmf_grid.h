// FMF chip-map bytes written out from a text grid: the pack's maps and the tests' maps.
//
// A grid text: lines starting with '#' are comments; "bits N" sets the bits
// per cell of the header (8 by default); "indent N" makes every row after it
// start with N empty cells (255), for maps whose drawn part lies further
// right; each line "layer" starts a layer, and the lines after it are its
// rows, top row first, of two-digit hexadecimal cells or "." for an empty
// cell (255). Authors read it, with an example, in content/REFERENCE.md
// ("Map grids").
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The header alone: identifier, data size, sides, 16 by 16 chips, layers and
// bits per cell.
std::string FmfHeader(uint32_t width, uint32_t height, uint8_t layers, uint8_t bits = 8);

// The bytes of a grid text; nothing when it is malformed (no cells, cells
// before the first layer, a cell that is no hexadecimal byte, rows or layers
// of different sizes), with the reason in `error` when given.
std::optional<std::string> FmfFromGrid(const std::string& grid, std::string* error = nullptr);
