/*
 * Writes FMF map bytes: FmfHeader's 20-byte header, then one byte per cell, layer by layer and row
 * by row from the top. FmfFromGrid parses the grid text line by line into layers of rows. Only
 * after every layer and row has been checked against the first row of layer 0 are the cells
 * appended after the header.
 */
#include "fmf_grid.h"

#include <sstream>
#include <vector>

namespace {

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
}

// Stores the reason only when the caller passed a string, and always yields no result, so every
// parse error returns through it.
std::optional<std::string> Fail(std::string* error, const std::string& why) {
  if (error != nullptr) *error = why;
  return std::nullopt;
}

// A cell word: "." or one or two hexadecimal digits.
std::optional<uint8_t> Cell(const std::string& word) {
  // "." and "ff" both give 255, the empty cell, and one digit is enough: "a" gives 10.
  if (word == ".") return 0xFF;
  if (word.empty() || word.size() > 2) return std::nullopt;
  uint32_t v = 0;
  for (char c : word) {
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (digit < 0) return std::nullopt;
    v = v * 16 + static_cast<uint32_t>(digit);
  }
  return static_cast<uint8_t>(v);
}

}  // namespace

std::string FmfHeader(uint32_t width, uint32_t height, uint8_t layers, uint8_t bits) {
  std::string out = "FMF_";
  // The size counts the cells of all layers: a 20 by 15 map of 2 layers gives 600. The product is
  // formed in 64 bits and then cut to 32.
  PutU32(out, static_cast<uint32_t>(uint64_t{width} * height * layers));
  PutU32(out, width);
  PutU32(out, height);
  out += {16, 16, static_cast<char>(layers), static_cast<char>(bits)};
  return out;
}

std::optional<std::string> FmfFromGrid(const std::string& grid, std::string* error) {
  std::vector<std::vector<std::vector<uint8_t>>> layers;
  int bits = 8;
  size_t indent = 0;
  std::istringstream lines(grid);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string first;
    // Blank lines and lines whose first word starts with '#' are skipped.
    if (!(words >> first) || first[0] == '#') continue;
    if (first == "bits") {
      // bits and indent take effect where they appear, and the header gets the last bits value
      // read.
      words >> bits;
      continue;
    }
    if (first == "indent") {
      words >> indent;
      continue;
    }
    if (first == "layer") {
      layers.emplace_back();
      continue;
    }
    if (layers.empty()) return Fail(error, "cells before the first layer: " + line);
    // Each row starts with the current indent in 255 cells, so with indent 3 the row "01 02"
    // becomes 255 255 255 1 2.
    std::vector<uint8_t> row(indent, 0xFF);
    // word is cleared before each read, so a failed read at the line's end leaves it empty and
    // stops the loop.
    for (std::string word = first; !word.empty(); word.clear(), words >> word) {
      const std::optional<uint8_t> cell = Cell(word);
      if (!cell) return Fail(error, "not a cell: \"" + word + "\" in " + line);
      row.push_back(*cell);
    }
    layers.back().push_back(std::move(row));
  }
  if (layers.empty() || layers[0].empty()) return Fail(error, "a grid without cells");
  // Layer 0 and its first row fix the sides that every other row and layer must match.
  const size_t height = layers[0].size(), width = layers[0][0].size();
  std::string out = FmfHeader(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                              static_cast<uint8_t>(layers.size()), static_cast<uint8_t>(bits));
  for (size_t l = 0; l < layers.size(); ++l) {
    if (layers[l].size() != height) {
      return Fail(error, "layer " + std::to_string(l) + " has " + std::to_string(layers[l].size()) +
                             " rows, layer 0 " + std::to_string(height));
    }
    for (const auto& row : layers[l]) {
      if (row.size() != width) {
        return Fail(error, "a row of layer " + std::to_string(l) + " has " +
                               std::to_string(row.size()) + " cells, the first row " +
                               std::to_string(width));
      }
      out.append(row.begin(), row.end());
    }
  }
  return out;
}
