/*
 * Turns the text grids under tests/fixtures/stage/ into FMF bytes and parsed maps, and builds
 * plain filled maps. FixtureDir roots paths at QV_SOURCE_DIR, or the working directory if that is
 * unset. FmfFixture reads a grid and converts it with FmfFromGrid, and FixtureMap passes those
 * bytes through ParseFmfBytes to ParseFmf. Failures are recorded with EXPECT, not ASSERT, so the
 * test keeps running with an empty string or a default StageMap.
 */
#include "fmf_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "stage/fmf_reader.h"

namespace {

std::string FixtureDir() {
  const char* source = std::getenv("QV_SOURCE_DIR");
  return std::string(source != nullptr ? source : ".") + "/tests/fixtures/stage/";
}

}  // namespace

std::string FmfFixture(const std::string& name) {
  std::ifstream in(FixtureDir() + name);
  EXPECT_TRUE(in) << "no fixture " << FixtureDir() + name;
  std::ostringstream text;
  text << in.rdbuf();
  std::string error;
  const std::optional<std::string> bytes = FmfFromGrid(text.str(), &error);
  EXPECT_TRUE(bytes) << name << ": " << error;
  return bytes.value_or(std::string());
}

std::string FmfFilled(uint32_t width, uint32_t height, uint8_t layers, uint8_t chip) {
  std::string out = FmfHeader(width, height, layers);
  const size_t layerCells = size_t{width} * height;
  // Every layer but the last is filled with `chip`, and the last layer is left empty. For example,
  // width 3, height 2 and 2 layers give 6 chip bytes and then 6 empty bytes after the header.
  out.append(layerCells * (layers - 1u), static_cast<char>(chip));
  out.append(layerCells, static_cast<char>(kMapCellEmpty));
  return out;
}

std::optional<StageMap> ParseFmfBytes(const std::string& bytes) {
  return ParseFmf(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

StageMap FixtureMap(const std::string& name) {
  std::optional<StageMap> map = ParseFmfBytes(FmfFixture(name));
  EXPECT_TRUE(map) << name << " does not parse";
  return map ? *map : StageMap();
}
