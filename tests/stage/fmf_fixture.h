// FMF bytes for the stage tests: written out from the text grids in
// tests/fixtures/stage/ (the grid format is in fmf_grid.h), or from a header
// and a fill value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "fmf_grid.h"
#include "stage/map_record.h"

// The bytes of the grid file `name` in tests/fixtures/stage/; fails the test
// on a malformed grid.
std::string FmfFixture(const std::string& name);
// A map whose drawing layers hold `chip` in every cell and whose spawn layer
// is empty.
std::string FmfFilled(uint32_t width, uint32_t height, uint8_t layers, uint8_t chip);

std::optional<StageMap> ParseFmfBytes(const std::string& bytes);
// The map of the grid file `name`, which must parse.
StageMap FixtureMap(const std::string& name);
