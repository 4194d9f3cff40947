#include "fmf_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "stage/fmf_reader.h"

namespace {

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
}

std::string FixtureDir() {
  const char* source = std::getenv("QV_SOURCE_DIR");
  return std::string(source != nullptr ? source : ".") + "/tests/fixtures/stage/";
}

}  // namespace

std::string FmfHeader(uint32_t width, uint32_t height, uint8_t layers, uint8_t bits) {
  std::string out = "FMF_";
  PutU32(out, static_cast<uint32_t>(uint64_t{width} * height * layers));
  PutU32(out, width);
  PutU32(out, height);
  out += {16, 16, static_cast<char>(layers), static_cast<char>(bits)};
  return out;
}

std::string FmfFromGrid(const std::string& grid) {
  std::vector<std::vector<std::vector<uint8_t>>> layers;
  int bits = 8;
  std::istringstream lines(grid);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string first;
    if (!(words >> first) || first[0] == '#') continue;
    if (first == "bits") {
      words >> bits;
      continue;
    }
    if (first == "layer") {
      layers.emplace_back();
      continue;
    }
    EXPECT_FALSE(layers.empty()) << "cells before the first layer: " << line;
    if (layers.empty()) return {};
    std::vector<uint8_t> row;
    for (std::string cell = first; !cell.empty(); cell.clear(), words >> cell) {
      row.push_back(static_cast<uint8_t>(std::stoul(cell, nullptr, 16)));
    }
    layers.back().push_back(row);
  }
  EXPECT_FALSE(layers.empty() || layers[0].empty()) << "a grid without cells";
  if (layers.empty() || layers[0].empty()) return {};
  const size_t height = layers[0].size(), width = layers[0][0].size();
  std::string out = FmfHeader(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                              static_cast<uint8_t>(layers.size()), static_cast<uint8_t>(bits));
  for (const auto& layer : layers) {
    EXPECT_EQ(layer.size(), height) << "layers of different heights";
    for (const auto& row : layer) {
      EXPECT_EQ(row.size(), width) << "rows of different widths";
      out.append(row.begin(), row.end());
    }
  }
  return out;
}

std::string FmfFixture(const std::string& name) {
  std::ifstream in(FixtureDir() + name);
  EXPECT_TRUE(in) << "no fixture " << FixtureDir() + name;
  std::ostringstream text;
  text << in.rdbuf();
  return FmfFromGrid(text.str());
}

std::string FmfFilled(uint32_t width, uint32_t height, uint8_t layers, uint8_t chip) {
  std::string out = FmfHeader(width, height, layers);
  const size_t layerCells = size_t{width} * height;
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
