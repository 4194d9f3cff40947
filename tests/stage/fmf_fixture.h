// FMF bytes for the stage tests: written out from the text grids in
// tests/fixtures/stage/, or from a header and a fill value.
//
// A grid file: lines starting with '#' are comments; "bits N" sets the bits
// per cell (8 by default); each line "layer" starts a layer, and the lines
// after it are its rows, top row first, of two-digit hexadecimal cells.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "stage/map_record.h"

// The header alone: identifier, data size, sides, 16 by 16 chips, layers and
// bits per cell.
std::string FmfHeader(uint32_t width, uint32_t height, uint8_t layers, uint8_t bits = 8);
// The bytes of a grid text (see above); fails the test on a malformed grid.
std::string FmfFromGrid(const std::string& grid);
// The bytes of the grid file `name` in tests/fixtures/stage/.
std::string FmfFixture(const std::string& name);
// A map whose drawing layers hold `chip` in every cell and whose spawn layer
// is empty.
std::string FmfFilled(uint32_t width, uint32_t height, uint8_t layers, uint8_t chip);

std::optional<StageMap> ParseFmfBytes(const std::string& bytes);
// The map of the grid file `name`, which must parse.
StageMap FixtureMap(const std::string& name);
